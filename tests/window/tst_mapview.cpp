// The map picture without a window: the canvas's drawing conventions and what a
// cell and the whole map look like.

#include "Canvas.h"
#include "MapView.h"

#include <QtTest>

#include <memory>
#include <vector>

namespace {

// The pixels of Image that differ from Background.
QRegion PixelsUnlike(const QImage& Image, QRgb Background) {
    // QRegion keeps its rectangles in one canonical form, so a region gathered pixel by pixel
    // compares equal to one built from larger rectangles that covers the same pixels.
    QRegion R;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if (Image.pixel(X, Y) != Background)
                R += QRect(X, Y, 1, 1);
    return R;
}

// A new QImage of a given size holds undefined pixels, so the fill is needed before anything is
// compared. It uses the same PixelOf(clWhite) that canvasCovers later passes as the background,
// which is why untouched pixels drop out of the region.
QImage Blank(int Size = 20) {
    QImage I(Size, Size, QImage::Format_RGB32);
    I.fill(PixelOf(clWhite));
    return I;
}

// InitMap also reports a start and a finish point. Both are dropped here, so a test that wants a
// dot has to set the cell's Mark itself.
std::unique_ptr<TMap> FreshMap() {
    auto M = std::make_unique<TMap>();
    TGridPoint S, F;
    InitMap(*M, S, F);
    return M;
}

} // namespace

// The tests share no state: each builds its own image or map, so they can run alone or in any
// order. A slot ending in _data fills a table, and the slot of the same name without the suffix
// runs once for each row.
class TMapViewTest : public QObject {
    Q_OBJECT
private slots:
    void pixelOfColourWord_data();
    void pixelOfColourWord();
    void canvasCovers_data();
    void canvasCovers();
    void dotIsRoundAndInsideItsBox();
    void cellColours_data();
    void cellColours();
    void startupPicture();
    void cellGeometryRoundTrip();
    void wallWithStartDot();
    void redrawRemovesOldDots();
};

void TMapViewTest::pixelOfColourWord_data() {
    QTest::addColumn<uint>("Word");
    QTest::addColumn<QColor>("Rgb");
    QTest::newRow("red is the low byte") << 0x000000FFu << QColor(255, 0, 0);
    QTest::newRow("blue is the third byte") << 0x00FF0000u << QColor(0, 0, 255);
    // Read from the low byte up, 0x0000DDDD gives red 221, green 221, blue 0. In the next row 0x80
    // sits in the second byte, so only green is set, to 128.
    QTest::newRow("open mark") << 0x0000DDDDu << QColor(221, 221, 0);
    QTest::newRow("start mark") << 0x00008000u << QColor(0, 128, 0);
}

void TMapViewTest::pixelOfColourWord() {
    QFETCH(uint, Word);
    QFETCH(QColor, Rgb);
    // Building a QColor from a QRgb ignores alpha and makes it opaque, so only red, green and blue
    // are compared.
    QCOMPARE(QColor(PixelOf(Word)), Rgb);
}

// Which pixels one drawing operation changes on a 20 x 20 white image.
void TMapViewTest::canvasCovers_data() {
    QTest::addColumn<QString>("Op");
    QTest::addColumn<QList<int>>("Args"); // left, top, right, bottom
    QTest::addColumn<QRegion>("Covered");

    auto LTRB = [](int L, int T, int R, int B) { return QList<int>{L, T, R, B}; };
    // The arguments are edges, while QRegion takes a position and a size: edges 2, 3, 5, 7 cover
    // columns 2 to 4 and rows 3 to 6, hence width 3 and height 4.
    QTest::newRow("fill leaves out right and bottom")
        << "fill" << LTRB(2, 3, 5, 7) << QRegion(2, 3, 3, 4);
    QTest::newRow("fill of an empty rectangle") << "fill" << LTRB(5, 5, 5, 9) << QRegion();
    QTest::newRow("fill clipped to the image")
        << "fill" << LTRB(-9, -9, 3, 2) << QRegion(0, 0, 3, 2);
    QTest::newRow("fill wholly outside") << "fill" << LTRB(-9, -9, 0, 0) << QRegion();
    QTest::newRow("line to the right stops short of its end")
        << "line" << LTRB(1, 4, 6, 4) << QRegion(1, 4, 5, 1);
    // Direction matters: starting at 6 and ending before 1 covers columns 2 to 6, while the row
    // above, going right from 1 to 6, covers 1 to 5.
    QTest::newRow("line to the left stops short of its end")
        << "line" << LTRB(6, 4, 1, 4) << QRegion(2, 4, 5, 1);
    QTest::newRow("line down stops short of its end")
        << "line" << LTRB(3, 0, 3, 19) << QRegion(3, 0, 1, 19);
    QTest::newRow("line beyond the image")
        << "line" << LTRB(0, 10, 30, 10) << QRegion(0, 10, 20, 1);
    QTest::newRow("diagonal line stops short of its end")
        << "line" << LTRB(1, 1, 4, 4)
        << (QRegion(1, 1, 1, 1) + QRegion(2, 2, 1, 1) + QRegion(3, 3, 1, 1));
    // Edges 3 to 8 give a box of columns and rows 3 to 7. Of its 25 pixels the four corners stay
    // white, leaving 21.
    QTest::newRow("ellipse stays inside its box")
        << "ellipse" << LTRB(3, 3, 8, 8)
        << (QRegion(3, 3, 5, 5) - QRegion(3, 3, 1, 1) - QRegion(7, 3, 1, 1) - QRegion(3, 7, 1, 1) -
            QRegion(7, 7, 1, 1));
}

void TMapViewTest::canvasCovers() {
    QFETCH(QString, Op);
    QFETCH(QList<int>, Args);
    QFETCH(QRegion, Covered);
    QImage Image = Blank();
    TCanvas Canvas(Image);
    Canvas.BrushColor = clBlack;
    Canvas.PenColor = clBlack;
    // The ellipse's expected region is for a 2-pixel outline that stays within the box; the line
    // rows expect a single pixel of thickness.
    Canvas.PenWidth = Op == "ellipse" ? 2 : 1;
    const int L = Args[0], T = Args[1], R = Args[2], B = Args[3];
    if (Op == "fill") {
        Canvas.FillRect(L, T, R, B);
    } else if (Op == "line") {
        Canvas.MoveTo(L, T);
        Canvas.LineTo(R, B);
        // The pen rests on the full end point although that pixel is not drawn, even at (30, 10)
        // outside the image. A following LineTo starts there and so draws the pixel this one left
        // out.
        QCOMPARE(Canvas.PenPos(), QPoint(R, B));
    } else {
        Canvas.Ellipse(L, T, R, B);
    }
    // For the rows that cover nothing, boundingRect() is a null QRect, and QCOMPARE then wants
    // exactly that from the canvas, not just some other empty rectangle.
    QCOMPARE(PixelsUnlike(Image, PixelOf(clWhite)), Covered);
    // The canvas reports what it changed, so the picture repaints only that.
    QCOMPARE(Canvas.TakeChangedRect(), Covered.boundingRect());
    // Taking the rectangle also resets it, so the next one taken covers only later drawing.
    QVERIFY(Canvas.ChangedRect().isEmpty());
}

// A dot is the 2-pixel pen's outline filled with the brush; with both in one
// colour it is a solid disc in the 5 x 5 box 10X-7 .. 10X-3.
void TMapViewTest::dotIsRoundAndInsideItsBox() {
    auto M = FreshMap();
    (*M)[4][6].Mark = mkFinish;
    const QImage Picture = RenderMapPicture(*M);
    // For cell (4, 6) the box starts at (33, 53) and its last pixel is (37, 57).
    const QRect Box(10 * 4 - 7, 10 * 6 - 7, 5, 5);
    // The whole picture is searched, not just the box, so a red pixel straying anywhere else fails
    // the comparison too.
    QRegion Dot;
    for (int Y = 0; Y < Picture.height(); ++Y)
        for (int X = 0; X < Picture.width(); ++X)
            if (Picture.pixel(X, Y) == qRgb(255, 0, 0))
                Dot += QRect(X, Y, 1, 1);
    // QRect::right() and bottom() name the last pixel inside, here 37 and 57, so these four pixels
    // belong to the box.
    const QRegion Corners =
        QRegion(Box.left(), Box.top(), 1, 1) + QRegion(Box.right(), Box.top(), 1, 1) +
        QRegion(Box.left(), Box.bottom(), 1, 1) + QRegion(Box.right(), Box.bottom(), 1, 1);
    QCOMPARE(Dot, QRegion(Box) - Corners);
}

// Fill and dot colours of a cell, by the RGB values of the colour tables.
void TMapViewTest::cellColours_data() {
    QTest::addColumn<int>("Terrain");
    QTest::addColumn<int>("Mark");
    QTest::addColumn<QColor>("Fill");
    QTest::addColumn<QColor>("Dot"); // the fill colour again where no dot is drawn

    const QColor White(255, 255, 255);
    QTest::newRow("wall") << int(trWall) << int(mkNone) << QColor(85, 85, 85) << QColor(85, 85, 85);
    QTest::newRow("weight 1") << int(trWeight1) << int(mkNone) << QColor(153, 153, 153)
                              << QColor(153, 153, 153);
    QTest::newRow("weight 2") << int(trWeight2) << int(mkNone) << QColor(170, 170, 170)
                              << QColor(170, 170, 170);
    QTest::newRow("weight 3") << int(trWeight3) << int(mkNone) << QColor(187, 187, 187)
                              << QColor(187, 187, 187);
    QTest::newRow("weight 4") << int(trWeight4) << int(mkNone) << QColor(204, 204, 204)
                              << QColor(204, 204, 204);
    QTest::newRow("weight 5") << int(trWeight5) << int(mkNone) << QColor(221, 221, 221)
                              << QColor(221, 221, 221);
    QTest::newRow("free") << int(trFree) << int(mkNone) << White << White;
    QTest::newRow("path dot") << int(trFree) << int(mkPath) << White << QColor(0, 0, 255);
    QTest::newRow("open dot") << int(trWeight3) << int(mkOpen) << QColor(187, 187, 187)
                              << QColor(221, 221, 0);
    QTest::newRow("closed dot") << int(trFree) << int(mkClosed) << White << QColor(0, 187, 0);
    QTest::newRow("start dot") << int(trFree) << int(mkStart) << White << QColor(0, 128, 0);
    QTest::newRow("finish dot") << int(trWeight1) << int(mkFinish) << QColor(153, 153, 153)
                                << QColor(255, 0, 0);
    // Mark 0 is not the same as mkNone: it does draw a dot, in white. The wall's grey makes that
    // dot visible, which a free cell's white would not.
    QTest::newRow("mark 0 gets a white dot") << int(trWall) << 0 << QColor(85, 85, 85) << White;
}

void TMapViewTest::cellColours() {
    QFETCH(int, Terrain);
    QFETCH(int, Mark);
    QFETCH(QColor, Fill);
    QFETCH(QColor, Dot);
    auto M = FreshMap();
    // The clean map is drawn first and the canvas made afterwards, so its changed rectangle holds
    // only what DrawMapCell does to this one cell.
    QImage Picture = RenderMapPicture(*M);
    TCanvas Canvas(Picture);
    TCell& C = (*M)[17][33];
    C.Terrain = static_cast<std::uint8_t>(Terrain);
    C.Mark = static_cast<std::uint8_t>(Mark);
    DrawMapCell(Canvas, *M, 17, 33);
    // The cell's rectangle (161, 321) .. (169, 329): corner of the fill, centre of the dot.
    QCOMPARE(QColor(Picture.pixel(161, 321)), Fill);
    QCOMPARE(QColor(Picture.pixel(169, 329)), Fill);
    // The dot's box spans 163 to 167 across and 323 to 327 down. Rows without a dot repeat the
    // fill colour here, so this line also proves that none was drawn.
    QCOMPARE(QColor(Picture.pixel(165, 325)), Dot);
    // A cell never draws on its grid lines.
    QCOMPARE(Canvas.ChangedRect(), QRect(161, 321, 9, 9));
    QCOMPARE(QColor(Picture.pixel(160, 325)), QColor(0, 0, 0));
    QCOMPARE(QColor(Picture.pixel(170, 325)), QColor(0, 0, 0));
}

void TMapViewTest::startupPicture() {
    auto M = FreshMap();
    const QImage Picture = RenderMapPicture(*M);
    // 56 cells of 10 pixels, each with its grid line on the left and top, plus one closing line
    // make 561.
    QCOMPARE(Picture.size(), QSize(561, 561));
    QCOMPARE(Picture.format(), QImage::Format_RGB32);
    for (int Y = 0; Y < 561; ++Y)
        for (int X = 0; X < 561; ++X) {
            const bool OnLine = X % 10 == 0 || Y % 10 == 0;
            // Each line stops short of 560, so the far corner is never drawn.
            const bool Corner = X == 560 && Y == 560;
            const QRgb Expected = OnLine && !Corner ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            if (Picture.pixel(X, Y) != Expected)
                QFAIL(qPrintable(QString("pixel %1, %2").arg(X).arg(Y)));
        }
}

// Both directions of the mapping agree: every pixel of a cell's rectangle, and
// its centre, lead back to that cell, and the rectangles tile the picture.
void TMapViewTest::cellGeometryRoundTrip() {
    // Counts, row by row, how many cell rectangles cover each pixel. An overlap would show as 2
    // and a gap as 0, so the final loop catches both.
    std::vector<int> Owners(PictureSize * PictureSize, 0);
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            const TPixelRect R = CellRect(X, Y);
            // One pixel of each CellSize step belongs to the grid line, which leaves 9 for the
            // fill.
            QCOMPARE(R.Right - R.Left, CellSize - 1);
            QCOMPARE(R.Bottom - R.Top, CellSize - 1);
            const TGridPoint C = CellCentre(X, Y);
            QVERIFY(C.X >= R.Left && C.X < R.Right && C.Y >= R.Top && C.Y < R.Bottom);
            for (int PY = R.Top; PY < R.Bottom; ++PY)
                for (int PX = R.Left; PX < R.Right; ++PX) {
                    const TGridPoint Back = CellAtPixel(PX, PY);
                    if (Back.X != X || Back.Y != Y)
                        QFAIL(qPrintable(QString("pixel %1, %2").arg(PX).arg(PY)));
                    ++Owners[static_cast<std::size_t>(PY * PictureSize + PX)];
                }
        }
    // What no fill covers is the grid: every tenth row and column.
    for (int PY = 0; PY < PictureSize; ++PY)
        for (int PX = 0; PX < PictureSize; ++PX)
            QCOMPARE(Owners[static_cast<std::size_t>(PY * PictureSize + PX)],
                     PX % CellSize == 0 || PY % CellSize == 0 ? 0 : 1);
    // Column 560 is the closing grid line, past the last cell. Row 5 lies within the first row of
    // cells, so the column alone makes the result NoPoint.
    QVERIFY(PointsEqual(CellAtPixel(PictureSize - 1, 5), NoPoint));
    // Cell (0, 0) is off the map. Its rectangle must end at or before pixel 0, and since right and
    // bottom edges are exclusive, filling it touches nothing.
    const TPixelRect Outside = CellRect(0, 0);
    QVERIFY(Outside.Right <= 0 && Outside.Bottom <= 0);
}

void TMapViewTest::wallWithStartDot() {
    auto M = FreshMap();
    (*M)[1][1].Terrain = trWall;
    (*M)[1][1].Mark = mkStart;
    const QImage Picture = RenderMapPicture(*M);
    QCOMPARE(QColor(Picture.pixel(1, 1)), QColor(85, 85, 85));
    QCOMPARE(QColor(Picture.pixel(9, 9)), QColor(85, 85, 85));
    QCOMPARE(QColor(Picture.pixel(5, 5)), QColor(0, 128, 0));
    // Cell (1, 1) has its dot in the box 3 to 7. Pixel (3, 4) is on the box's left edge just below
    // the corner, so it is already part of the disc.
    QCOMPARE(QColor(Picture.pixel(3, 4)), QColor(0, 128, 0));
    QCOMPARE(QColor(Picture.pixel(3, 3)), QColor(85, 85, 85)); // a corner of the dot's box
    // The first fill column of the neighbouring cell (2, 1), which keeps its white.
    QCOMPARE(QColor(Picture.pixel(11, 5)), QColor(255, 255, 255));
}

// A full redraw repaints every cell from the map, whatever the picture held.
void TMapViewTest::redrawRemovesOldDots() {
    auto M = FreshMap();
    (*M)[30][30].Mark = mkOpen;
    // The picture is made while the mark is still set, so it really holds a dot for the redraw to
    // remove.
    QImage Picture = RenderMapPicture(*M);
    (*M)[30][30].Mark = mkNone;
    TCanvas Canvas(Picture);
    DrawWholeMap(Canvas, *M);
    QCOMPARE(Picture, RenderMapPicture(*FreshMap()));
    // The far corner pixel is not drawn by the grid, yet the bounding rectangle of all the lines
    // still spans the full picture.
    QCOMPARE(Canvas.ChangedRect(), QRect(0, 0, 561, 561));
}

// This main creates only a QCoreApplication, so tests added here must keep to QImage and not use
// widgets or pixmaps.
QTEST_GUILESS_MAIN(TMapViewTest)
#include "tst_mapview.moc"
