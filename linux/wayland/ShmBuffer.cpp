#include "linux/wayland/ShmBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

#include "classlib/portable/Exception.h"

TShmBuffer::TShmBuffer(wl_shm* shm, int width, int height) : FWidth(width), FHeight(height)
{
    const auto size = [&] { return std::to_string(width) + " x " + std::to_string(height); };
    const int64_t bytes = int64_t(width) * height * int64_t(sizeof(TPixel));
    if (width < 1 || height < 1 || bytes > std::numeric_limits<int32_t>::max())
        throw Exception("a frame of " + size() + " is more than a Wayland buffer holds");
    FBytes = size_t(bytes);
    const int fd = memfd_create("portena-frame", MFD_CLOEXEC);
    if (fd < 0)
        throw Exception(std::string("cannot make a frame's shared memory: ") + std::strerror(errno));
    void* pixels = MAP_FAILED;
    if (ftruncate(fd, off_t(FBytes)) == 0)
        pixels = mmap(nullptr, FBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        const int error = errno;
        close(fd);
        throw Exception("no memory for a frame of " + size() + ": " + std::strerror(error));
    }
    FPixels = static_cast<TPixel*>(pixels);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int32_t(FBytes));
    FBuffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, width * int32_t(sizeof(TPixel)), WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps what it needs of the pool and the file.
    wl_shm_pool_destroy(pool);
    close(fd);
    static const wl_buffer_listener listener = {[](void* data, wl_buffer*) {
        auto* self = static_cast<TShmBuffer*>(data);
        self->FBusy = false;
        if (self->Released)
            self->Released();
    }};
    wl_buffer_add_listener(FBuffer, &listener, this);
}

TShmBuffer::~TShmBuffer()
{
    // A compositor that still reads it keeps its own mapping.
    wl_buffer_destroy(FBuffer);
    munmap(FPixels, FBytes);
}

void TShmBuffer::Attach(wl_surface* surface)
{
    wl_surface_attach(surface, FBuffer, 0, 0);
    FBusy = true;
}
