#pragma once

// The tests' fonts with a font of many OpenType features (Fira Code) and a variable font (Inter)
// among them, for the tests of waterfalls and proofs.

#include <QString>
#include <QTemporaryDir>

inline const QString firaCode = QStringLiteral("Fira Code");
inline const QString inter = QStringLiteral("Inter");

// A preparation for GLYPHORA_TEST_MAIN_WITH_FONTS (FontFolderMain.h).
inline QString addFeatureFonts(const QTemporaryDir&) {
    return QStringLiteral("<include>%1</include>\n<dir>/usr/share/fonts/truetype/firacode</dir>\n"
                          "<dir>/usr/share/fonts/truetype/inter-vf</dir>\n<selectfont><acceptfont>"
                          "<glob>/usr/share/fonts/truetype/firacode/FiraCode-Regular.ttf</glob>"
                          "<glob>/usr/share/fonts/truetype/inter-vf/Inter.var.ttf</glob>"
                          "</acceptfont></selectfont>\n")
        .arg(QStringLiteral(GLYPHORA_TEST_FONTS).toHtmlEscaped());
}
