#pragma once

#include <QFontDatabase>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Corners of a heavy font's glyphs that make a row of it at 70 points slow to draw on any machine:
// its first row took 95 ms of CPU here, idle, against the 50 ms that make a font slow (12,000
// corners took 65 ms, too close on a faster machine). 18,000 corners make 31,453 points, near
// FreeType's limit of 32,767 a glyph.
constexpr int slowFontCorners = 18000;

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
