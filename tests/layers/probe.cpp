// Includes a header of the generator layer: it builds only for a target that links it.
#include "generator/generator.h"

int probe()
{
    return int(sizeof(tarvel::PageScript));
}
