#pragma once

#include <QFontDatabase>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A family whose every glyph is one outline of so many points, slow for Qt to draw at large
// sizes, written by the benchmarks' script and added to the application's fonts while it lives.
class HeavyFont {
public:
    HeavyFont(const QString& family, int points) {
        const QString file = m_dir.filePath(QStringLiteral("heavy.otf"));
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                              {QStringLiteral(GLYPHORA_HEAVY_FONT_SCRIPT), family,
                               QString::number(points), file}) == 0)
            m_font = QFontDatabase::addApplicationFont(file);
    }
    ~HeavyFont() {
        if (added())
            QFontDatabase::removeApplicationFont(m_font);
    }
    HeavyFont(const HeavyFont&) = delete;
    HeavyFont& operator=(const HeavyFont&) = delete;

    bool added() const { return m_font >= 0; }

private:
    QTemporaryDir m_dir;
    int m_font = -1;
};
