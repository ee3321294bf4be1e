// The form file reader on any bytes. Where the quick reader gives a form, the thorough reader
// gives the same one. A file that reads writes back to the same form, and the written file
// reads again to exactly the same bytes.

#include "document/formfile.h"
#include "document/formfilereaders.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tarvel;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<Form> quickly = readFormFileQuickly(bytes);
    const FormFileReading reading = readFormFileThoroughly(bytes);
    if (quickly && (!reading.ok() || !(*quickly == reading.form))) {
        std::fprintf(stderr, "the quick reader gives a form the thorough reader does not:\n%s\n",
                     writeFormFile(*quickly).constData());
        std::abort();
    }
    if (!reading.ok())
        return 0;
    (void)checkForm(reading.form);

    const QByteArray written = writeFormFile(reading.form);
    const FormFileReading again = readFormFile(written);
    if (!again.ok() || !(again.form == reading.form) || writeFormFile(again.form) != written) {
        std::fprintf(stderr, "the form does not survive writing and reading:\n%s\n",
                     written.constData());
        std::abort();
    }
    return 0;
}
