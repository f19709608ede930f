/*
 * Builds phone-like test photos in a work folder and times the app's picture handling against the
 * bare library decode that each format cannot do without, then prints milliseconds and ratios.
 * phonePhoto writes a synthetic JPEG and wraps it with an Adobe RGB profile and an EXIF
 * orientation 6 segment. compareJpeg times three candidates in interleaved rounds through
 * fastestMs: a bare libjpeg decode at the n/8 scale chosen by scaleFor, ScaleJpegToHeight, and a
 * preview read. writeHeic encodes a 12-megapixel HEIC with libheif's HEVC encoder, and compareHeic
 * prints a skip line when it returns an empty path. printSummary runs two JPEG sizes and then the
 * HEIC case, all in one folder.
 */
#include "bench/jpeg/PhonePhotoBench.h"

#include "bench/support/SamplePhoto.h"
#include "store/JpegScaler.h"
#include "store/PictureDecoder.h"
#include "tests/support/PictureSamples.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <libheif/heif.h>

namespace PhonePhotoBench {

namespace {

// Measures the wall time of one call in milliseconds on steady_clock, which is monotonic, so a
// clock adjustment during a run cannot make the result negative or too long.
template <typename F> double elapsedMs(F run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The fastest of several runs of each, taken in turns so a busy machine slows all alike.
template <typename... F> std::vector<double> fastestMs(int runs, F... candidates)
{
    // There is one slot per candidate, in argument order, and each starts at 1e30 so that the
    // first measured time always replaces it.
    std::vector<double> best(sizeof...(candidates), 1e30);
    for (int i = 0; i < runs; ++i) {
        // The comma fold below runs the candidates left to right within one round, and k pairs
        // each candidate with its slot. With 9 runs and three candidates that makes 27 calls, and
        // each candidate is timed once per round.
        size_t k = 0;
        ((best[k] = std::min(best[k], elapsedMs(candidates)), ++k), ...);
    }
    return best;
}

// The smallest n/8 scale whose decoded size covers the stored-orientation target, as the
// scaler picks it; and a decode at that scale with nothing else.
unsigned int scaleFor(jpeg_decompress_struct &info, int coverWidth, int coverHeight)
{
    // Tries 1/8 up to 7/8 in turn, and libjpeg computes the output size of each; the first scale
    // that reaches both cover sizes wins. For example, 6000 x 4000 at 1/8 is 750 x 500, which
    // already covers 400 x 267, so 1 is returned. If no scale covers, the loop ends with numerator
    // 8, a full-size decode.
    unsigned int numerator = 1;
    for (; numerator < 8; ++numerator) {
        info.scale_num = numerator;
        info.scale_denom = 8;
        jpeg_calc_output_dimensions(&info);
        if (static_cast<int>(info.output_width) >= coverWidth && static_cast<int>(info.output_height) >= coverHeight)
            break;
    }
    return numerator;
}

// Opens the file, decodes it to RGB at the chosen scale and frees everything. It returns the
// numerator so the printout can show which scale was timed.
unsigned int bareDecode(const QString &path, int coverWidth, int coverHeight)
{
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    const unsigned int numerator = scaleFor(info, coverWidth, coverHeight);
    // This is needed when no n/8 scale covered the target: scaleFor then returns 8 but leaves
    // scale_num at 7, so the full scale is set here.
    info.scale_num = numerator;
    info.scale_denom = 8;
    // Scaled decodes use plain upsampling, and only a full 8/8 decode keeps fancy upsampling.
    info.do_fancy_upsampling = numerator < 8 ? FALSE : TRUE;
    jpeg_start_decompress(&info);
    // One buffer holds the whole output at 3 bytes per pixel for JCS_RGB, so 750 x 500 needs
    // 1,125,000 bytes.
    std::vector<unsigned char> rows(static_cast<size_t>(info.output_width) * 3 * info.output_height);
    while (info.output_scanline < info.output_height) {
        // Each call gets a pointer to the row at the current output_scanline, so the rows land in
        // the buffer in order.
        JSAMPROW row[1] = {rows.data() + static_cast<size_t>(info.output_scanline) * info.output_width * 3};
        jpeg_read_scanlines(&info, row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return numerator;
}

// Writes a plain sample JPEG of the stored size, then writes a copy carrying an ICC profile and an
// APP1 segment (0xE1) with EXIF orientation 6, and deletes the plain file. The file name counts
// whole megapixels: 6000 x 4000 gives phone-24mp.jpg and 8000 x 6000 gives phone-48mp.jpg.
QString phonePhoto(const QString &folder, const QSize &stored)
{
    const QString plain = folder + QStringLiteral("/plain.jpg");
    SamplePhoto::write(plain, stored, 400, 7);
    QFile file(plain);
    file.open(QIODevice::ReadOnly);
    const QByteArray tagged
        = PictureSamples::withSegment(PictureSamples::withIccProfile(file.readAll(), PictureSamples::adobeRgbProfile()),
            0xE1, PictureSamples::exifOrientation(6));
    const QString path = folder + QStringLiteral("/phone-%1mp.jpg").arg(stored.width() * stored.height() / 1000000);
    PictureSamples::writeFile(path, tagged);
    QFile::remove(plain);
    return path;
}

void compareJpeg(const QString &folder, const QSize &stored)
{
    const QString path = phonePhoto(folder, stored);
    const QString target = folder + QStringLiteral("/stored.jpg");
    // Orientation 6 stands the picture up: 400 px high upright is 400 px wide as stored.
    const QSize upright = JpegScaler::targetSize(stored.transposed(), 400);
    // The bare-decode lambda fills this value, so the printed scale is the one that was actually
    // timed.
    unsigned int numerator = 0;
    // Runs nine rounds. Slot 0 is the bare decode, slot 1 the scaler and slot 2 the preview read,
    // in the order of the lambdas.
    const std::vector<double> times = fastestMs(
        9, [&] { numerator = bareDecode(path, upright.height(), upright.width()); },
        [&] { JpegScaler::ScaleJpegToHeight(path, target, 400); },
        [&] {
            // The callback receives the decoded size and answers with that size fitted into 180 x
            // 135.
            PictureDecoder::read(
                path, [](const QSize &size) { return PictureDecoder::fitInto(size, QSize(180, 135)); });
        });
    const double floor = times[0], ours = times[1], preview = times[2];
    // Reads back the file written by the scaler's last timed run, so the printed size is the one
    // it stored.
    const QImage result(target);
    std::printf("\n%d x %d photo, orientation 6, Adobe RGB profile -> stored %d x %d\n", stored.width(),
        stored.height(), result.width(), result.height());
    std::printf("  floor: bare libjpeg decode at %u/8:          %8.1f ms\n", numerator, floor);
    std::printf(
        "  ScaleJpegToHeight (turn and colour included): %8.1f ms  ratio %.2f (goal <= 1.5)\n", ours, ours / floor);
    std::printf(
        "  editor preview 180 x 135:                     %8.1f ms  ratio %.2f (goal <= 2)\n", preview, preview / floor);
}

QString writeHeic(const QString &folder, const QSize &size)
{
    const QString jpeg = folder + QStringLiteral("/heic-source.jpg");
    SamplePhoto::write(jpeg, size, 400, 11);
    const QImage photo = QImage(jpeg).convertToFormat(QImage::Format_RGB888);
    QFile::remove(jpeg);
    heif_image *image = nullptr;
    // Creates an interleaved 8-bit RGB image of the full size; its single plane is filled from the
    // sample photo converted to RGB888.
    heif_image_create(size.width(), size.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, size.width(), size.height(), 8);
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < size.height(); ++y)
        std::copy_n(photo.constScanLine(y), size.width() * 3, plane + static_cast<ptrdiff_t>(y) * stride);
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    const QString path = folder + QStringLiteral("/photo-12mp.heic");
    // When no HEVC encoder is available, written stays false and the function returns an empty
    // string, which compareHeic treats as a skip.
    bool written = heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok;
    if (written) {
        heif_encoder_set_lossy_quality(encoder, 85);
        // The ultrafast preset shortens the setup; the encode itself is never part of the timed
        // work.
        heif_encoder_set_parameter(encoder, "preset", "ultrafast");
        written = heif_context_encode_image(context, image, encoder, nullptr, nullptr).code == heif_error_Ok
            && heif_context_write_to_file(context, QFile::encodeName(path).constData()).code == heif_error_Ok;
        // The encoder is released only on the branch where it was obtained.
        heif_encoder_release(encoder);
    }
    heif_context_free(context);
    heif_image_release(image);
    return written ? path : QString();
}

// Reads the file and decodes the primary image to interleaved RGB, then frees the image, the
// handle and the context in reverse order of creation.
void bareHeifDecode(const QString &path)
{
    heif_context *context = heif_context_alloc();
    heif_context_read_from_file(context, QFile::encodeName(path).constData(), nullptr);
    heif_image_handle *handle = nullptr;
    heif_context_get_primary_image_handle(context, &handle);
    heif_image *image = nullptr;
    heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr);
    heif_image_release(image);
    heif_image_handle_release(handle);
    heif_context_free(context);
}

void compareHeic(const QString &folder)
{
    // 4000 x 3000 is 12 megapixels, which matches the fixed file name photo-12mp.heic.
    const QString path = writeHeic(folder, QSize(4000, 3000));
    if (path.isEmpty()) {
        std::printf("\nHEIC: no HEVC encoder here, skipped\n");
        return;
    }
    const QString target = folder + QStringLiteral("/stored-heic.jpg");
    const std::vector<double> times = fastestMs(
        5, [&] { bareHeifDecode(path); }, [&] { JpegScaler::ScaleJpegToHeight(path, target, 400); });
    const double floor = times[0], ours = times[1];
    std::printf("\n4000 x 3000 HEIC -> stored %d x %d\n", QImage(target).width(), QImage(target).height());
    std::printf("  floor: bare libheif decode:                   %8.1f ms\n", floor);
    std::printf(
        "  ScaleJpegToHeight:                            %8.1f ms  ratio %.2f (goal <= 1.5)\n", ours, ours / floor);
}

} // namespace

// All cases write into workFolder. Each JPEG case overwrites stored.jpg, but only after its own
// printout has read it back.
void printSummary(const QString &workFolder)
{
    compareJpeg(workFolder, QSize(6000, 4000));
    compareJpeg(workFolder, QSize(8000, 6000));
    compareHeic(workFolder);
}

} // namespace PhonePhotoBench
