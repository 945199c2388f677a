#include "Gauge.h"

TGauge::TGauge(QWidget* parent) : QProgressBar(parent) {
    // Qt's bar holds the shown percentage only, so its own rounding and range rules never apply.
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
    setFormat(QStringLiteral("%v%"));
    setAlignment(Qt::AlignCenter);
}

int TGauge::PercentDone() const {
    const qint64 span = qint64(m_maxValue) - m_minValue;
    if (span <= 0)
        return 0;
    return int((qint64(m_progress) - m_minValue) * 100 / span);
}

void TGauge::setProgress(int value) {
    m_progress = qBound(m_minValue, value, qMax(m_minValue, m_maxValue));
    showPercentage(false);
}

void TGauge::setMaxValue(int value) {
    m_maxValue = value;
    if (m_progress > m_maxValue)
        m_progress = qMax(m_minValue, m_maxValue);
    showPercentage(true);
}

void TGauge::showPercentage(bool forceRepaint) {
    const int percent = PercentDone();
    if (percent != value())
        setValue(percent); // QProgressBar repaints at once when its shown value changes
    else if (forceRepaint)
        repaint();
}
