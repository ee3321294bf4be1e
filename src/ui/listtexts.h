#pragma once

#include <QStringList>

namespace tarvel {

// The catalogues' list texts (element kinds, data types, the Setup lists) in the windows'
// language. The catalogues keep their English texts, which the page and the settings
// file never see translated; listtexts.cpp names each one for lupdate.
QStringList translatedListTexts(const QStringList &texts);

} // namespace tarvel
