#include "Render.h"

#include "FileError.h"
#include "MapView.h"
#include "Png.h"
#include "SafeFile.h"

void WritePicturePng(const TMap& Map, const std::string& Path) {
    std::string Png;
    try {
        Png = EncodePng(RenderMapPicture(Map));
    } catch (const EPngError& E) {
        throw EInOutError(TFileCode::CannotEncode, Path, TFileStage::Write, 0, E.what());
    }
    WriteFileSafely(Path, Png);
}
