#include "Render.h"

#include "FileError.h"
#include "MapView.h"
#include "SafeFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

void WritePicturePng(const TMap& Map, const std::string& Path) {
    QByteArray Png;
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    if (!RenderMapPicture(Map).save(&Buffer, "PNG"))
        throw EInOutError(0, "the picture could not be encoded as PNG", TFileStage::Write);
    WriteFileSafely(Path, std::string_view(Png.constData(), static_cast<std::size_t>(Png.size())));
}
