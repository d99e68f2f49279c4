#pragma once

#include "platform/report/ReportItem.h"

#include <QFont>

// Maps the font names forms use to installed fonts. Latin text keeps a
// metric-compatible face ("Arial" -> Liberation Sans); Chinese always comes
// from WenQuanYi Micro Hei, whose PDF text extracts correctly (some other
// CJK faces spoil copy and search in PDF readers).
namespace ReportFonts {
// The installed family used for a form's family name.
QString family(const QString& name);
// A font for painting: the mapped family, then WenQuanYi Micro Hei for the
// glyphs it lacks. Size in points.
QFont font(const ReportFont& f);
} // namespace ReportFonts
