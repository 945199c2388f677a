#pragma once

#include <QProgressBar>

// A horizontal percentage bar. Progress is clamped into [MinValue, MaxValue]; the bar shows
// progress * 100 / maximum rounded towards zero, and repaints at once (even with no event loop
// running) when that percentage changes or the maximum is written.
class TGauge : public QProgressBar {
    Q_OBJECT
public:
    explicit TGauge(QWidget* parent = nullptr);

    int Progress() const { return m_progress; }
    void setProgress(int value);
    int MaxValue() const { return m_maxValue; }
    // A maximum below the progress lowers the progress too.
    void setMaxValue(int value);
    int MinValue() const { return m_minValue; }
    int PercentDone() const;

private:
    void showPercentage(bool forceRepaint);

    int m_minValue = 0;
    int m_maxValue = 100;
    int m_progress = 0;
};
