#pragma once
// Small rules of the market screens (products, occupations, competitors). Plain functions.
#include <QChar>
#include <QString>

namespace qv {

// What the label above the area grid shows while a product name is typed: the cell's text
// followed by the typed character when it is a small letter a-z, a digit or one of
// - = + _ ) ( * & ^ % $ # @ ! ~ \ ] [ | } { : ? > < / and the grave accent; otherwise the cell's
// text alone (capitals and blanks are not echoed).
QString EchoedProductName(const QString &cellText, QChar typed);

} // namespace qv
