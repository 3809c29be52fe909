// Draws the program's pictures: the toolbar bitmap (156 x 62, 16 colours),
// the pictures of the UTF-8 and EUC-JP character codes (34 x 29) and the
// program icon at its usual sizes, plus the resource list that
// compiles them in. Run by the build:  make_artwork OUTPUT-FOLDER
//
// Everything is drawn from code without anti-aliasing on the 16-colour
// palette, so the output depends only on this file and the IPAGothic font.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// The 16 colours of the classic palette.
const QRgb kBlack = qRgb(0, 0, 0), kMaroon = qRgb(128, 0, 0), kGreen = qRgb(0, 128, 0), kOlive = qRgb(128, 128, 0),
           kNavy = qRgb(0, 0, 128), kPurple = qRgb(128, 0, 128), kTeal = qRgb(0, 128, 128),
           kSilver = qRgb(192, 192, 192), kGrey = qRgb(128, 128, 128), kRed = qRgb(255, 0, 0), kLime = qRgb(0, 255, 0),
           kYellow = qRgb(255, 255, 0), kBlue = qRgb(0, 0, 255), kFuchsia = qRgb(255, 0, 255),
           kAqua = qRgb(0, 255, 255), kWhite = qRgb(255, 255, 255);
const QList<QRgb> kPalette{kBlack, kMaroon, kGreen, kOlive,  kNavy, kPurple,  kTeal, kSilver,
                           kGrey,  kRed,    kLime,  kYellow, kBlue, kFuchsia, kAqua, kWhite};

// Pixel drawing helpers on an ARGB image, in coordinates of one picture.
struct Pen {
    QImage& img;
    int ox, oy;
    void dot(int x, int y, QRgb c) { img.setPixel(ox + x, oy + y, c); }
    void hline(int x0, int x1, int y, QRgb c)
    {
        for (int x = x0; x <= x1; ++x)
            dot(x, y, c);
    }
    void vline(int x, int y0, int y1, QRgb c)
    {
        for (int y = y0; y <= y1; ++y)
            dot(x, y, c);
    }
    void fill(int x0, int y0, int x1, int y1, QRgb c)
    {
        for (int y = y0; y <= y1; ++y)
            hline(x0, x1, y, c);
    }
    void box(int x0, int y0, int x1, int y1, QRgb c)
    {
        hline(x0, x1, y0, c);
        hline(x0, x1, y1, c);
        vline(x0, y0, y1, c);
        vline(x1, y0, y1, c);
    }
    // Rows of text: each char one pixel, '.' or ' ' leaves the pixel alone.
    void pattern(int x, int y, std::initializer_list<const char*> rows, std::function<QRgb(char)> colour)
    {
        int r = 0;
        for (const char* row : rows) {
            for (int c = 0; row[c]; ++c)
                if (row[c] != '.' && row[c] != ' ')
                    dot(x + c, y + r, colour(row[c]));
            ++r;
        }
    }
};

QRgb code(char c)
{
    switch (c) {
    case 'k': return kBlack;
    case 'w': return kWhite;
    case 'g': return kGrey;
    case 's': return kSilver;
    case 'y': return kYellow;
    case 'o': return kOlive;
    case 'n': return kNavy;
    case 'b': return kBlue;
    case 'm': return kMaroon;
    case 'r': return kRed;
    case 't': return kTeal;
    case 'a': return kAqua;
    case 'G': return kGreen;
    default: return kFuchsia; // a stray letter shows at once
    }
}

// The nine toolbar cells, 17 x 16, drawn inside 16 x 15 so that the pressed
// copy (one pixel up and left) takes only background from the neighbours.
void drawOpen(Pen p)
{
    p.pattern(0, 1,
              {
                  "..............",
                  "..........kkk...",
                  ".........k...k.k",
                  "..............kk",
                  ".kkk.........kkk",
                  "kyoyk.......... ",
                  "kyyyykkkkkkk....",
                  "kyyyyyyyyyyk....",
                  "kyyyykkkkkkkkkk.",
                  "kyyyk.yyyyyyyyok",
                  "kyyk.yyyyyyyyok.",
                  "kyk.yyyyyyyyok..",
                  "kk.yyyyyyyyok...",
                  "kkkkkkkkkkkk....",
              },
              code);
}

void drawSave(Pen p)
{
    p.pattern(1, 1,
              {
                  "kkkkkkkkkkkkkk",
                  "knnwwwwwwwwnnk",
                  "knnwwwwwwwwnnk",
                  "knnwggggggwnnk",
                  "knnwwwwwwwwnnk",
                  "knnwggggggwnnk",
                  "knnwwwwwwwwnnk",
                  "knnnnnnnnnnnnk",
                  "knnnnnnnnnnnnk",
                  "knnnssssssnnnk",
                  "knnnskksssnnnk",
                  "knnnskksssnnnk",
                  "knnnskksssnnnk",
                  ".kkkkkkkkkkkkk",
              },
              code);
}

void drawUndo(Pen p, bool mirrored)
{
    const char* rows[] = {
        "................", "................", "....n...........", "...nn...........", "..nnnnnnnnn.....",
        ".nnnnnnnnnnnn...", "..nnnnnnnnnnnn..", "...nn......nnn..", "....n.......nnn.", "............nnn.",
        "............nnn.", "...........nnn..", "..........nnn...", "........nnn.....",
    };
    for (int r = 0; r < 14; ++r)
        for (int c = 0; c < 16; ++c)
            if (rows[r][c] == 'n')
                p.dot(mirrored ? 15 - c : c, r + 1, kNavy);
}

void drawCut(Pen p)
{
    p.pattern(2, 0,
              {
                  "...k.....k...",
                  "...k.....k...",
                  "...k.....k...",
                  "...kk...kk...",
                  "....k...k....",
                  "....kk.kk....",
                  ".....kkk.....",
                  "......k......",
                  ".....nkn.....",
                  "...nnn.nnn...",
                  "..n..n.n..n..",
                  ".n...n.n...n.",
                  ".n...n.n...n.",
                  ".n..n...n..n.",
                  "..nn.....nn..",
              },
              code);
}

void drawCopy(Pen p)
{
    p.pattern(0, 1,
              {
                  "kkkkkk..........",
                  "kwwwwkk.........",
                  "kwkkwkwk........",
                  "kwwwwkkkkk......",
                  "kwkkkkwwwkk.....",
                  "kwwwwkwkkkwk....",
                  "kwkkkkwwwwkkkk..",
                  "kwwwwkwkkkwwwk..",
                  "kwkkkkwwwwwwwk..",
                  "kwwwwkwkkkkkwk..",
                  "kkkkkkwwwwwwwk..",
                  ".....kwkkkkkwk..",
                  ".....kwwwwwwwk..",
                  ".....kkkkkkkkk..",
              },
              code);
}

void drawPaste(Pen p)
{
    p.pattern(0, 0,
              {
                  ".....kkkk.......",
                  "kkkkkwsswkkkk...",
                  "kooookkkkoook...",
                  "kooooooooooook..",
                  "koookkkkkkkook..",
                  "koookwwwwwkkook.",
                  "koookwkkkwkwkok.",
                  "koookwwwwwkkkkk.",
                  "koookwkkkkwwwwk.",
                  "koookwwwwwwwwwk.",
                  "koookwkkkkkkkwk.",
                  ".kkkkwwwwwwwwwk.",
                  ".....wkkkkkkkwk.",
                  ".....wwwwwwwwwk.",
                  ".....kkkkkkkkkk.",
              },
              code);
}

// Binoculars 11 x 10 with their top-left at (x, y).
void drawBinoculars(Pen p, int x, int y)
{
    p.pattern(x, y,
              {
                  ".kkk...kkk.",
                  ".kwk...kwk.",
                  "kkkkkkkkkkk",
                  "kkwkkkkwkkk",
                  "kwkkkkkwkkk",
                  "kwkkk.kwkkk",
                  "kkkkk.kkkkk",
                  "kkkkk.kkkkk",
                  ".kkk...kkk.",
              },
              code);
}

void drawFind(Pen p, bool upward)
{
    drawBinoculars(p, 0, upward ? 5 : 1);
    // An arrow beside the glass, pointing the search's way.
    const char* down[] = {"..n..", "..n..", "..n..", "..n..", "nnnnn", ".nnn.", "..n.."};
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            if (down[r][c] == 'n')
                p.dot(11 + c, upward ? 1 + (6 - r) : 7 + r, kBlue);
}

// The greyed form of a cell: its shape embossed, white one pixel down and
// right, grey on top.
void greyed(QImage& img, int sx, int sy, int dx, int dy)
{
    QImage shape(17, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 17; ++x)
            shape.setPixel(x, y, img.pixel(sx + x, sy + y));
    auto ink = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= 17 || y >= 16)
            return false;
        QRgb c = shape.pixel(x, y);
        // Dark parts carry the shape; light fills drop out as they would.
        return c != kSilver && qGray(c) < 160;
    };
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 16; ++x) {
            if (ink(x, y))
                img.setPixel(dx + x, dy + y, kGrey);
            else if (ink(x - 1, y - 1))
                img.setPixel(dx + x, dy + y, kWhite);
        }
}

void drawTriangle(Pen p, int x, int y)
{
    p.hline(x, x + 4, y, kBlack);
    p.hline(x + 1, x + 3, y + 1, kBlack);
    p.dot(x + 2, y + 2, kBlack);
}

// Text without anti-aliasing; QPainter draws it into the ARGB image and the
// palette conversion keeps its pixels black.
void drawText(QImage& img, int x, int baseline, const QString& text, int pixelSize)
{
    QPainter painter(&img);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    painter.setFont(font);
    painter.setPen(QColor(kBlack));
    painter.drawText(x, baseline, text);
}

// Latin capitals for the character-code pictures: a 7-pixel-high face of
// our own reads better at this size than any outline font without smoothing.
const char* const* pixelGlyph(char c)
{
    static const char* const A[] = {".kkk.", "k...k", "k...k", "kkkkk", "k...k", "k...k", "k...k", nullptr};
    static const char* const S[] = {".kkkk", "k....", "k....", ".kkk.", "....k", "....k", "kkkk.", nullptr};
    static const char* const C[] = {".kkk.", "k...k", "k....", "k....", "k....", "k...k", ".kkk.", nullptr};
    static const char* const I[] = {"kkk", ".k.", ".k.", ".k.", ".k.", ".k.", "kkk", nullptr};
    static const char* const J[] = {"..kkk", "...k.", "...k.", "...k.", "...k.", "k..k.", ".kk..", nullptr};
    static const char* const U[] = {"k...k", "k...k", "k...k", "k...k", "k...k", "k...k", ".kkk.", nullptr};
    static const char* const N[] = {"k...k", "kk..k", "k.k.k", "k.k.k", "k..kk", "k...k", "k...k", nullptr};
    static const char* const T[] = {"kkkkk", "..k..", "..k..", "..k..", "..k..", "..k..", "..k..", nullptr};
    static const char* const F[] = {"kkkkk", "k....", "k....", "kkkk.", "k....", "k....", "k....", nullptr};
    static const char* const E[] = {"kkkkk", "k....", "k....", "kkkk.", "k....", "k....", "kkkkk", nullptr};
    static const char* const eight[] = {".kkk.", "k...k", "k...k", ".kkk.", "k...k", "k...k", ".kkk.", nullptr};
    static const char* const dash[] = {"...", "...", "...", "kkk", "...", "...", "...", nullptr};
    switch (c) {
    case 'A': return A;
    case 'S': return S;
    case 'C': return C;
    case 'I': return I;
    case 'J': return J;
    case 'U': return U;
    case 'N': return N;
    case 'T': return T;
    case 'F': return F;
    case 'E': return E;
    case '8': return eight;
    default: return dash;
    }
}

int pixelTextWidth(const char* text)
{
    int w = 0;
    for (const char* c = text; *c; ++c)
        w += int(std::strlen(pixelGlyph(*c)[0])) + (c[1] ? 1 : 0);
    return w;
}

void drawPixelText(Pen p, const char* text)
{
    int x = 0;
    for (const char* c = text; *c; ++c) {
        const char* const* g = pixelGlyph(*c);
        for (int r = 0; g[r]; ++r)
            for (int col = 0; g[r][col]; ++col)
                if (g[r][col] == 'k')
                    p.dot(x + col, r, kBlack);
        x += int(std::strlen(g[0])) + 1;
    }
}

// One character-code picture with its top at `top`: the code's name
// centred left of the drop-down triangle.
void drawCharCodePicture(QImage& img, int top, const char* name)
{
    int w = pixelTextWidth(name);
    drawPixelText(Pen{img, 1 + std::max(0, (26 - w) / 2), top + 3}, name);
    drawTriangle(Pen{img, 1, top}, 27, 6);
}

// UTF-8 and EUC-JP, in the style of the toolbar's three: 33 x 14 at
// (1, 1 + 14k), a column and a row of background for the pressed copy.
QImage charCodeBitmap()
{
    QImage img(34, 29, QImage::Format_RGB32);
    img.fill(kSilver);
    const char* codes[] = {"UTF8", "EUC"};
    for (int k = 0; k < 2; ++k)
        drawCharCodePicture(img, 1 + 14 * k, codes[k]);
    return img.convertToFormat(QImage::Format_Indexed8, kPalette, Qt::ThresholdDither | Qt::AvoidDither);
}

QImage toolbarBitmap()
{
    QImage img(156, 62, QImage::Format_RGB32);
    img.fill(kSilver);
    auto cell = [&](int k) { return Pen{img, 17 * k + 1, 1}; };
    drawOpen(cell(0));
    drawSave(cell(1));
    drawUndo(cell(2), false);
    drawUndo(cell(3), true);
    drawCut(cell(4));
    drawCopy(cell(5));
    drawPaste(cell(6));
    drawFind(cell(7), false);
    drawFind(cell(8), true);
    // Greyed cells 2 to 8 only: the character-code pictures use the space
    // beneath cells 0 and 1.
    for (int k = 2; k <= 8; ++k)
        greyed(img, 17 * k + 1, 1, 17 * k + 1, 17);

    // Character codes, 33 x 14 at (1, 20 + 14m); content in 32 x 13.
    const char* codes[] = {"ASCII", "S-JIS", "UNI"};
    for (int m = 0; m < 3; ++m)
        drawCharCodePicture(img, 20 + 14 * m, codes[m]);

    // Search methods, 61 x 14 at (34 + 61 (t mod 2), 34 + 14 (t div 2)).
    for (int t = 0; t < 4; ++t) {
        int left = 34 + 61 * (t % 2);
        int top = 34 + 14 * (t / 2);
        Pen p{img, left, top};
        int textLeft = left + 1;
        if (t != 3) {
            drawBinoculars(p, 0, 2);
            textLeft = left + 13;
        }
        switch (t) {
        case 0: drawText(img, textLeft, top + 12, QStringLiteral("文字列"), 12); break;
        case 1:
            drawText(img, textLeft, top + 12, QStringLiteral("文字"), 12);
            drawText(img, textLeft + 23, top + 12, QStringLiteral("(別)"), 9);
            break;
        case 2: drawText(img, textLeft, top + 12, QStringLiteral("データ"), 12); break;
        case 3: drawText(img, textLeft, top + 12, QStringLiteral("ジャンプ"), 12); break;
        }
        drawTriangle(p, 54, 6);
    }
    return img.convertToFormat(QImage::Format_Indexed8, kPalette, Qt::ThresholdDither | Qt::AvoidDither);
}

// The program icon: a page of hex rows with a kestrel-blue band, scaled by
// drawing, not by resampling, so small sizes stay crisp.
QImage programIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, size >= 32);
    const double s = size / 16.0;
    QRectF page(1.5 * s, 0.5 * s, 13 * s, 15 * s);
    p.setPen(QPen(QColor(kNavy), std::max(1.0, s * 0.6)));
    p.setBrush(QColor(kWhite));
    p.drawRoundedRect(page, 1.2 * s, 1.2 * s);
    // The band at the top, as a view's header.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kNavy));
    p.drawRect(QRectF(1.5 * s, 0.5 * s, 13 * s, 3.5 * s));
    // Rows of "bytes": short blocks in two colours, one highlighted like a selection.
    for (int row = 0; row < 4; ++row) {
        double y = (5.2 + row * 2.6) * s;
        for (int col = 0; col < 4; ++col) {
            double x = (3 + col * 2.8) * s;
            bool selected = row == 1 && (col == 1 || col == 2);
            p.setBrush(QColor(selected ? kRed : kTeal));
            p.drawRect(QRectF(x, y, 2.0 * s, 1.5 * s));
        }
    }
    // "KX" on the band where there is room for it.
    if (size >= 32) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        font.setPixelSize(int(3.2 * s));
        p.setFont(font);
        p.setPen(QColor(kWhite));
        p.drawText(QRectF(1.5 * s, 0.5 * s, 13 * s, 3.5 * s), Qt::AlignCenter, QStringLiteral("KX"));
    }
    return img;
}

bool save(const QImage& img, const QString& path)
{
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_artwork OUTPUT-FOLDER\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    QString qrc = QStringLiteral("<RCC>\n  <qresource prefix=\"/kestrix\">\n");
    if (!save(toolbarBitmap(), out.filePath(QStringLiteral("toolbar.png"))))
        return 1;
    qrc += QStringLiteral("    <file>toolbar.png</file>\n");
    if (!save(charCodeBitmap(), out.filePath(QStringLiteral("charcodes.png"))))
        return 1;
    qrc += QStringLiteral("    <file>charcodes.png</file>\n");
    for (int size : {16, 32, 48, 64, 128, 256}) {
        QString name = QStringLiteral("icon-%1.png").arg(size);
        if (!save(programIcon(size), out.filePath(name)))
            return 1;
        qrc += QStringLiteral("    <file>%1</file>\n").arg(name);
    }
    qrc += QStringLiteral("  </qresource>\n</RCC>\n");
    QFile file(out.filePath(QStringLiteral("artwork.qrc")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(qrc.toUtf8()) < 0)
        return 1;
    return 0;
}
