#pragma once

// The two readers behind readFormFile. A form file is nearly always one this program wrote,
// or one written to the format by hand: the quick reader takes such a file in one pass over
// its bytes, straight into the form. Whatever it does not plainly accept (a problem of any
// kind, but also a duplicate key, an escaped key, a number written 1e1 or an unpaired
// surrogate) it leaves to the thorough reader, which parses the JSON as a document and words
// every problem. Where the quick reader gives a form, the thorough one gives the same form.

#include "form.h"
#include "formfile.h"

#include <QByteArrayView>
#include <QLatin1StringView>

#include <iterator>
#include <optional>

namespace tarvel {

// The page styles as the file names them, in the order of pageStyleTexts.
inline constexpr QLatin1StringView pageStyleNames[] = {QLatin1StringView("classic"),
                                                       QLatin1StringView("modern")};
static_assert(std::size(pageStyleNames) == std::size(pageStyleTexts));

// The form in a plainly well-formed form file; nothing when the thorough reader is needed.
std::optional<Form> readFormFileQuickly(QByteArrayView bytes);

// Reads any bytes, with a message for every problem (see readFormFile).
FormFileReading readFormFileThoroughly(const QByteArray &bytes);

} // namespace tarvel
