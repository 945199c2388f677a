#pragma once

#include <QString>

// Who makes the program: shown in the About window and used by the contact commands, so that a
// label and its command always name the same address.
namespace Maker {
inline const QString creditLine = QStringLiteral("Un programme conçu et réalisé par Orvak");
inline const QString developer = QStringLiteral("Drevik");
inline const QString mailAddress = QStringLiteral("drevik@orvak.example");
inline const QString homePage = QStringLiteral("https://www.orvak.example/");
} // namespace Maker
