// The form file reader on any bytes. It takes strict JSON (RFC 8259) only, each key once in
// an object: the reading of the bytes that gives the reader's messages their place
// (findJsonProblem, which shares no code with simdjson) must find no problem in what the
// reader takes, and must agree on what is JSON at all with simdjson's document parser, which
// validates the whole text (the reader uses simdjson's on-demand parser). A file that reads
// writes back to the same form, and the written file reads again to exactly the same bytes.

#include "document/formfile.h"
#include "document/jsonsyntax.h"

#include <simdjson.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char *what, const QByteArray &bytes)
{
    std::fprintf(stderr, "%s:\n%.*s\n", what, int(bytes.size()), bytes.constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tarvel;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const FormFileReading reading = readFormFile(bytes);

    QByteArrayView json = bytes;
    if (json.startsWith("\xEF\xBB\xBF"))
        json = json.sliced(3);
    simdjson::dom::parser parser;
    const bool parsed =
        !parser.parse(json.data(), std::size_t(json.size())).error(); // copied, padded
    if (parsed != !findJsonProblem(bytes, RepeatedKeys::Allowed))
        fault(parsed ? "the document parser takes what the second reading refuses"
                     : "the document parser refuses what the second reading takes",
              bytes);
    if (!reading.ok())
        return 0;
    if (const std::optional<JsonProblem> problem = findJsonProblem(bytes))
        fault(qPrintable(QStringLiteral("the reader takes what is not strict JSON: ") + problem->what), bytes);
    (void)checkForm(reading.form);

    const QByteArray written = writeFormFile(reading.form);
    const FormFileReading again = readFormFile(written);
    if (!again.ok() || !(again.form == reading.form) || writeFormFile(again.form) != written)
        fault("the form does not survive writing and reading", written);
    return 0;
}
