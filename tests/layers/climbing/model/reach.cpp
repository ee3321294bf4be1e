// A model source reaching the settings layer from its own folder: the compiler would find
// the header past the include roots, so the include check stops the build on it.
#include "../settings/pagesettings.h"
