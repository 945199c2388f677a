#include "FamilyText.h"
#include "ReaderTarget.h"

// Collection files come from anywhere: "Ouvrir..." in the collection window, --families.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return readOneInput(data, size, [](const QByteArray& bytes) {
        familiesOfText(bytes, QStringLiteral("collection.txt"));
    });
}
