/*
 * Picks a decoder from the first bytes of a file or buffer: libjpeg for JPEG, libheif for
 * HEIC/HEIF and Qt's image readers for the other formats. Each path refuses a picture whose header
 * claims more than 250 million pixels before any pixels are decoded, fills an RgbImage and hands
 * it to finish with a Plan. plan works out the target size in the orientation the pixels are
 * stored in, so finish can resample first, then convert to sRGB, then apply the orientation and
 * the seller's quarter turns. Every failure leaves through refuse as a PictureError.
 */
#include "store/PictureDecoder.h"

#include "store/ExifOrientation.h"
#include "store/JpegErrorJump.h"
#include "store/PictureError.h"
#include "store/SrgbConversion.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>
#include <libheif/heif.h>

namespace PictureDecoder {

namespace {

const QString UnknownFormat
    = QStringLiteral("Die Datei ist kein Bild in einem bekannten Format (JPEG, PNG, WebP, TIFF, BMP, GIF, HEIC).");

// Where the picture comes from: a file (path) or bytes in memory (then bytes is set).
struct Source {
    QString path;
    const QByteArray *bytes = nullptr;
};

// Raises the error with the path, or for bytes in memory with the caller's name, so every message
// names the picture.
[[noreturn]] void refuse(const Source &source, const QString &reason)
{
    throw PictureError(source.path, reason);
}

QString damaged(const char *detail)
{
    // detail is a message from libjpeg or libheif, taken in the local 8-bit encoding.
    return QStringLiteral("Die Bilddaten sind unvollständig oder beschädigt (%1).").arg(QString::fromLocal8Bit(detail));
}

// What the caller wants, turned back into the orientation the pixels are stored in.
struct Plan {
    QSize stored; // the size to resample the stored pixels to
    int orientation; // EXIF orientation of the stored pixels
    int turns; // the seller's quarter turns, applied after the orientation
};

// More than any camera makes; a header claiming more is refused before anything is decoded.
constexpr qint64 MaxPixels = 250'000'000;
// The longest side libheif decodes; wider panoramas are refused.
constexpr int MaxHeifSide = 16384;

bool tooLarge(int width, int height)
{
    return static_cast<qint64>(width) * height > MaxPixels;
}

QString tooLargeReason(int width, int height)
{
    return QStringLiteral("Das Bild ist mit %1 × %2 Pixeln zu groß.").arg(width).arg(height);
}

// The sides swap when exactly one of the orientation and the turns swaps them. Example: stored
// 4000×3000 with orientation 6 and no turns gives upright 3000×4000; if sizeFor asks for 600×800,
// the stored target is 800×600. With one turn as well, the two swaps cancel and nothing is
// transposed.
Plan plan(const QSize &storedFull, int orientation, int turns, const SizeRule &sizeFor)
{
    const bool swap = ExifOrientation::swapsSides(orientation) != (turns % 2 != 0);
    const QSize upright = swap ? storedFull.transposed() : storedFull;
    QSize wanted = sizeFor(upright).boundedTo(upright);
    // Neither side may be 0, so the resample always has at least one pixel.
    wanted = wanted.expandedTo(QSize(1, 1));
    return Plan{swap ? wanted.transposed() : wanted, orientation, turns};
}

RgbImage finish(const RgbImage &decoded, const Plan &plan, const SrgbConversion *colours)
{
    // Resampling comes first, so colour conversion and turning work on the small picture. colours
    // is null for a CMYK JPEG, whose rows were already converted while decoding.
    RgbImage result = decoded.resampled(plan.stored.width(), plan.stored.height());
    if (colours && colours->isValid())
        colours->convert(result);
    return result.oriented(plan.orientation).turned(plan.turns);
}

// ---- JPEG, with libjpeg: plain data only between setjmp and a possible longjmp.

// A warning means data the decoder had to make up or skip; only those about a marker's
// own metadata leave the pixels whole.
void jpegWarning(j_common_ptr info, int level)
{
    // Level -1 marks a warning; higher levels are trace messages and are ignored.
    if (level != -1)
        return;
    const int code = info->err->msg_code;
    if (code == JWRN_ADOBE_XFORM || code == JWRN_JFIF_MAJOR || code == JWRN_BOGUS_ICC)
        return;
    // Any other warning ends the decode as an error, so readJpegHeader or readJpegPixels returns
    // false and the picture is refused as damaged.
    JpegErrorJump::exit(info);
}

// icc is memory allocated by libjpeg; readJpeg copies it and frees it with std::free.
struct JpegHeader {
    int width = 0;
    int height = 0;
    int orientation = 1;
    bool cmyk = false;
    bool invertedCmyk = false;
    JOCTET *icc = nullptr;
    unsigned int iccSize = 0;
};

struct JpegJob {
    jpeg_decompress_struct info;
    JpegErrorJump errors;
};

// Returns false when libjpeg reports an error and jumps back to this setjmp. The APP1 (EXIF) and
// APP2 (ICC) markers must be requested before jpeg_read_header, or libjpeg does not keep them.
bool readJpegHeader(JpegJob &job, std::FILE *file, const QByteArray *bytes, JpegHeader *header)
{
    if (setjmp(job.errors.jump))
        return false;
    if (file)
        jpeg_stdio_src(&job.info, file);
    else
        jpeg_mem_src(&job.info, reinterpret_cast<const unsigned char *>(bytes->constData()),
            static_cast<unsigned long>(bytes->size()));
    jpeg_save_markers(&job.info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&job.info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&job.info, TRUE);
    header->width = static_cast<int>(job.info.image_width);
    header->height = static_cast<int>(job.info.image_height);
    // The first APP1 marker whose orientation is not 1 wins; markers reading 1 are skipped.
    for (jpeg_saved_marker_ptr marker = job.info.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1) {
            const int orientation = ExifOrientation::fromApp1(marker->data, marker->data_length);
            if (orientation != 1) {
                header->orientation = orientation;
                break;
            }
        }
    }
    header->cmyk = job.info.jpeg_color_space == JCS_CMYK || job.info.jpeg_color_space == JCS_YCCK;
    // CMYK written with an Adobe marker stores its channels inverted, which the conversion must
    // know.
    header->invertedCmyk = header->cmyk && job.info.saw_Adobe_marker;
    // Without an ICC profile the pointer is reset, so readJpeg has nothing to copy or free.
    if (!jpeg_read_icc_profile(&job.info, &header->icc, &header->iccSize))
        header->icc = nullptr;
    return true;
}

// Fallback when no ICC conversion is available: each channel is (255 − c)·(255 − k)/255 for plain
// data. Inverted data already holds 255 − c, so it is used as stored. Example: plain c = 0, k = 0
// gives 255·255/255 = 255, white.
void plainCmykToRgb(const unsigned char *cmyk, unsigned char *rgb, unsigned int width, bool inverted)
{
    for (unsigned int x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            const int value = inverted ? cmyk[c] : 255 - cmyk[c];
            rgb[c] = static_cast<unsigned char>(value * k / 255);
        }
    }
}

// Returns false after a libjpeg error. The loop tries n = 1 to 7. Example: 4000×3000 wanted at
// 800×600, 1/8 gives 500×375, too small, and 2/8 gives 1000×750, so 2/8 is used. When no n below 8
// covers the size, n ends at 8, full size.
bool readJpegPixels(JpegJob &job, const JpegHeader &header, const QSize &cover, const SrgbConversion *cmykColours,
    RgbImage *image, std::vector<unsigned char> *cmykRow)
{
    if (setjmp(job.errors.jump))
        return false;
    jpeg_decompress_struct &info = job.info;
    info.out_color_space = header.cmyk ? JCS_CMYK : JCS_RGB;
    // The smallest n/8 whose decoded size still covers the wanted size.
    unsigned int numerator = 1;
    for (; numerator < 8; ++numerator) {
        info.scale_num = numerator;
        info.scale_denom = 8;
        jpeg_calc_output_dimensions(&info);
        if (static_cast<int>(info.output_width) >= cover.width()
            && static_cast<int>(info.output_height) >= cover.height())
            break;
    }
    info.scale_num = numerator;
    info.scale_denom = 8;
    // When the picture shrinks after decoding the finer chroma upsampling would be
    // averaged away by the area filter.
    info.do_fancy_upsampling = numerator < 8 ? FALSE : TRUE;
    jpeg_start_decompress(&info);
    image->resize(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    // CMYK rows pass through a buffer of 4 bytes per pixel and are converted to 3 bytes in the
    // image row; RGB rows are decoded straight into the image.
    if (header.cmyk)
        cmykRow->resize(static_cast<size_t>(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        unsigned char *target = image->row(static_cast<int>(info.output_scanline));
        JSAMPROW rows[1] = {header.cmyk ? cmykRow->data() : target};
        jpeg_read_scanlines(&info, rows, 1);
        if (!header.cmyk)
            continue;
        // The ICC-based conversion is used when the profile gives a valid one; otherwise the plain
        // formula applies.
        if (cmykColours->isValid())
            cmykColours->convert(cmykRow->data(), target, static_cast<int>(info.output_width));
        else
            plainCmykToRgb(cmykRow->data(), target, info.output_width, header.invertedCmyk);
    }
    jpeg_finish_decompress(&info);
    return true;
}

// libjpeg reads from a C FILE, so the path is opened with fopen. The error handler is installed
// before jpeg_create_decompress so that errors in every later call reach it.
RgbImage readJpeg(const Source &source, const SizeRule &sizeFor, int turns)
{
    std::FILE *file = nullptr;
    if (!source.bytes) {
        file = std::fopen(QFile::encodeName(source.path).constData(), "rb");
        if (!file)
            refuse(source, QStringLiteral("Die Datei kann nicht gelesen werden."));
    }
    JpegJob job;
    job.info.err = job.errors.install();
    job.errors.base.emit_message = jpegWarning;
    jpeg_create_decompress(&job.info);
    JpegHeader header;
    RgbImage decoded;
    std::vector<unsigned char> cmykRow;
    bool ok = readJpegHeader(job, file, source.bytes, &header);
    QByteArray icc;
    // The profile is copied and freed whether or not the header was read.
    if (header.icc) {
        icc = QByteArray(reinterpret_cast<const char *>(header.icc), static_cast<qsizetype>(header.iccSize));
        std::free(header.icc);
    }
    Plan wanted{};
    SrgbConversion colours;
    // An oversized picture is recorded apart from a failure, so its message names the size instead
    // of damage.
    const bool huge = ok && tooLarge(header.width, header.height);
    ok = ok && !huge;
    if (ok) {
        wanted = plan(QSize(header.width, header.height), header.orientation, turns, sizeFor);
        using Input = SrgbConversion::Input;
        colours = SrgbConversion(icc,
            !header.cmyk              ? Input::Rgb
                : header.invertedCmyk ? Input::InvertedCmyk
                                      : Input::Cmyk);
        ok = readJpegPixels(job, header, wanted.stored, &colours, &decoded, &cmykRow);
    }
    // libjpeg and the file are released before either refusal, since refuse throws and nothing
    // would release them afterwards.
    jpeg_destroy_decompress(&job.info);
    if (file)
        std::fclose(file);
    if (huge)
        refuse(source, tooLargeReason(header.width, header.height));
    if (!ok)
        refuse(source, damaged(job.errors.message));
    return finish(decoded, wanted, header.cmyk ? nullptr : &colours);
}

// ---- PNG, WebP, TIFF, BMP, GIF with Qt's image readers.

void layOntoWhite(const QImage &argb, RgbImage *image)
{
    image->resize(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y) {
        const auto *pixel = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        unsigned char *target = image->row(y);
        for (int x = 0; x < argb.width(); ++x, ++pixel, target += 3) {
            const int alpha = qAlpha(*pixel);
            const int white = 255 * (255 - alpha);
            target[0] = static_cast<unsigned char>((qRed(*pixel) * alpha + white + 127) / 255);
            target[1] = static_cast<unsigned char>((qGreen(*pixel) * alpha + white + 127) / 255);
            target[2] = static_cast<unsigned char>((qBlue(*pixel) * alpha + white + 127) / 255);
        }
    }
}

// Bytes in memory are read through a QBuffer. The format is chosen from the content whatever the
// name, and Qt applies the EXIF orientation itself, so plan gets orientation 1.
RgbImage readWithQt(const Source &source, const SizeRule &sizeFor, int turns)
{
    QBuffer buffer;
    QImageReader reader;
    if (source.bytes) {
        buffer.setData(*source.bytes);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
    } else {
        reader.setFileName(source.path);
    }
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    // size() reads only the header, so an oversized picture is refused before it is decoded.
    const QSize claimed = reader.size();
    if (tooLarge(claimed.width(), claimed.height()))
        refuse(source, tooLargeReason(claimed.width(), claimed.height()));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        refuse(source, QStringLiteral("Das Bild kann nicht gelesen werden (%1).").arg(reader.errorString()));
    const QByteArray icc = image.colorSpace().iccProfile();
    RgbImage decoded;
    layOntoWhite(image.convertToFormat(QImage::Format_ARGB32), &decoded);
    // The QImage is released before finish, so it is not held at the same time as the resampled
    // copy.
    image = QImage();
    const SrgbConversion colours(icc, SrgbConversion::Input::Rgb);
    return finish(decoded, plan(QSize(decoded.width(), decoded.height()), 1, turns, sizeFor), &colours);
}

// ---- HEIC/HEIF with libheif, which applies the container's turn and mirror itself.

struct HeifFree {
    // One deleter with an overload for each libheif type, so HeifPtr frees each object with its
    // own release function.
    void operator()(heif_context *context) const { heif_context_free(context); }
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
    void operator()(heif_image *image) const { heif_image_release(image); }
};
template <typename T> using HeifPtr = std::unique_ptr<T, HeifFree>;

// An embedded ICC profile comes first. Otherwise nclx primaries other than sRGB's or "unspecified"
// build a conversion from their chromaticities. In every other case, including an ICC profile that
// cannot be read, a default SrgbConversion is returned, which finish uses only if it is valid.
SrgbConversion heifColours(heif_image_handle *handle)
{
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
        QByteArray icc(static_cast<qsizetype>(heif_image_handle_get_raw_color_profile_size(handle)), '\0');
        if (heif_image_handle_get_raw_color_profile(handle, icc.data()).code == heif_error_Ok)
            return SrgbConversion(icc, SrgbConversion::Input::Rgb);
        return {};
    }
    heif_color_profile_nclx *nclx = nullptr;
    if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok || !nclx)
        return {};
    SrgbConversion conversion;
    // 1 and 2 are sRGB's own primaries and "unspecified".
    if (nclx->color_primaries != heif_color_primaries_ITU_R_BT_709_5
        && nclx->color_primaries != heif_color_primaries_unspecified) {
        const double primaries[6] = {nclx->color_primary_red_x, nclx->color_primary_red_y, nclx->color_primary_green_x,
            nclx->color_primary_green_y, nclx->color_primary_blue_x, nclx->color_primary_blue_y};
        const double white[2] = {nclx->color_primary_white_x, nclx->color_primary_white_y};
        conversion = SrgbConversion::fromPrimaries(primaries, white);
    }
    heif_nclx_color_profile_free(nclx);
    return conversion;
}

RgbImage readHeif(const Source &source, const SizeRule &sizeFor, int turns)
{
    HeifPtr<heif_context> context(heif_context_alloc());
    // The size of a grid of tiles is only known while decoding; this bounds what libheif
    // allocates for it, whatever the file claims.
    heif_context_set_maximum_image_size_limit(context.get(), MaxHeifSide);
    // Reading from memory without a copy relies on the caller's bytes outliving the context, which
    // they do for the whole call.
    const heif_error opened = source.bytes
        ? heif_context_read_from_memory_without_copy(
            context.get(), source.bytes->constData(), static_cast<size_t>(source.bytes->size()), nullptr)
        : heif_context_read_from_file(context.get(), QFile::encodeName(source.path).constData(), nullptr);
    heif_image_handle *rawHandle = nullptr;
    if (opened.code != heif_error_Ok
        || heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        refuse(source, damaged(opened.message));
    // The handle is owned only once it has been obtained, and the HeifPtrs release image, handle
    // and context in that order on every exit.
    HeifPtr<heif_image_handle> handle(rawHandle);
    const int fullWidth = heif_image_handle_get_width(handle.get());
    const int fullHeight = heif_image_handle_get_height(handle.get());
    if (tooLarge(fullWidth, fullHeight))
        refuse(source, tooLargeReason(fullWidth, fullHeight));
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get());
    heif_image *rawImage = nullptr;
    // Pictures with alpha are decoded as RGBA so they can be laid onto white; the others are
    // decoded as RGB of 3 bytes per pixel.
    const heif_error decodedError = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr);
    if (decodedError.code != heif_error_Ok)
        refuse(source, damaged(decodedError.message));
    HeifPtr<heif_image> image(rawImage);
    int stride = 0;
    const uint8_t *plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!plane || width <= 0 || height <= 0)
        refuse(source, damaged("no pixels"));
    RgbImage decoded(width, height);
    for (int y = 0; y < height; ++y) {
        // Rows are addressed by libheif's stride, which may be longer than the pixels of a row.
        const uint8_t *from = plane + static_cast<ptrdiff_t>(y) * stride;
        unsigned char *to = decoded.row(y);
        if (!alpha) {
            std::memcpy(to, from, static_cast<size_t>(width) * 3);
            continue;
        }
        for (int x = 0; x < width; ++x, from += 4, to += 3) {
            // The same blend with white as layOntoWhite, with alpha in the fourth byte.
            const int white = 255 * (255 - from[3]);
            for (int c = 0; c < 3; ++c)
                to[c] = static_cast<unsigned char>((from[c] * from[3] + white + 127) / 255);
        }
    }
    // The libheif image is released before the colours are looked up and the picture is resampled.
    image.reset();
    const SrgbConversion colours = heifColours(handle.get());
    // Orientation 1, because libheif has already applied the container's turn and mirror.
    return finish(decoded, plan(QSize(width, height), 1, turns, sizeFor), &colours);
}

// An empty head means an empty file or buffer. Unknown falls out of the switch to refuse, which
// never returns.
RgbImage readSource(const Source &source, const QByteArray &head, const SizeRule &sizeFor, int turns)
{
    if (head.isEmpty())
        refuse(source, QStringLiteral("Die Datei ist leer."));
    switch (formatOf(head)) {
    case Format::Jpeg:
        return readJpeg(source, sizeFor, turns);
    case Format::Heif:
        return readHeif(source, sizeFor, turns);
    case Format::Png:
    case Format::Gif:
    case Format::Bmp:
    case Format::WebP:
    case Format::Tiff:
        return readWithQt(source, sizeFor, turns);
    case Format::Unknown:
        break;
    }
    refuse(source, UnknownFormat);
}

} // namespace

// Each test first checks that head is long enough. WebP needs its mark at offset 8 after the RIFF
// mark, and HEIF needs "ftyp" at offset 4 with one of the listed brands at offset 8. A BMP also
// needs at least 14 bytes, the length of its file header.
Format formatOf(const QByteArray &head)
{
    const auto startsWith = [&head](const char *bytes, qsizetype length, qsizetype at = 0) {
        return head.size() >= at + length
            && std::memcmp(head.constData() + at, bytes, static_cast<size_t>(length)) == 0;
    };
    if (startsWith("\xFF\xD8\xFF", 3))
        return Format::Jpeg;
    if (startsWith("\x89PNG\r\n\x1A\n", 8))
        return Format::Png;
    if (startsWith("GIF87a", 6) || startsWith("GIF89a", 6))
        return Format::Gif;
    if (startsWith("BM", 2) && head.size() >= 14)
        return Format::Bmp;
    if (startsWith("RIFF", 4) && startsWith("WEBP", 4, 8))
        return Format::WebP;
    if (startsWith("II*\0", 4) || startsWith("MM\0*", 4))
        return Format::Tiff;
    if (startsWith("ftyp", 4, 4)) {
        for (const char *brand : {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"}) {
            if (startsWith(brand, 4, 8))
                return Format::Heif;
        }
    }
    return Format::Unknown;
}

// Example: 4000×3000 into an 800×800 box gives 800×600; neither side drops below 1.
QSize fitInto(const QSize &size, const QSize &box)
{
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// A missing path or a directory is reported as not found. Only the first 16 bytes are read here;
// each decoder opens the path again.
RgbImage read(const QString &path, const SizeRule &sizeFor, int quarterTurns)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw PictureError(path, QStringLiteral("Die Datei wurde nicht gefunden."));
    const QByteArray head = file.read(16);
    file.close();
    return readSource(Source{path, nullptr}, head, sizeFor, quarterTurns);
}

RgbImage readBytes(const QByteArray &bytes, const QString &name, const SizeRule &sizeFor, int quarterTurns)
{
    // left(16) of a shorter buffer is the whole buffer, which formatOf checks by length.
    return readSource(Source{name, &bytes}, bytes.left(16), sizeFor, quarterTurns);
}

} // namespace PictureDecoder
