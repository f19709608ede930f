#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

// libjpeg's error manager for our code: on an error the library's message is kept and
// control jumps back to the caller's setjmp(jump), which must hold only plain data.
struct JpegErrorJump {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];

    // Installs the manager on a compress or decompress object.
    jpeg_error_mgr *install()
    {
        jpeg_std_error(&base);
        base.error_exit = exit;
        return &base;
    }

    static void exit(j_common_ptr info)
    {
        auto *manager = reinterpret_cast<JpegErrorJump *>(info->err);
        (*info->err->format_message)(info, manager->message);
        std::longjmp(manager->jump, 1);
    }
};
