#include "Icon.h"
#include "ReaderTarget.h"

// The same reader loads the program's own icon and icon pictures chosen by the user.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return readOneInput(data, size, [](const QByteArray& bytes) { TIcon().LoadFromBytes(bytes); });
}
