// Preloaded into a Wayland client (LD_PRELOAD=libcommit_counter.so
// PORTENA_BENCH_COMMITS=FILE), counts its wl_surface commits in FILE, a
// 64-bit count in the machine's order in memory shared with the file, so
// that tools/wayland-bench reads the frames per second of any client, ours
// or not, without a system call per frame and without the client printing.
//
// Every request that a client built with libwayland 1.20 or later sends goes
// through wl_proxy_marshal_flags: this one reads its arguments as libwayland
// does, from the request's signature, and hands them to
// wl_proxy_marshal_array_flags, which does the rest.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client-core.h>
#include <wayland-client-protocol.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int MaxArguments = 20; // libwayland's own bound on a message's arguments

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "commit_counter: %s\n", what);
    std::abort();
}

std::atomic<uint64_t>* Counter()
{
    static std::atomic<uint64_t>* const counter = []() -> std::atomic<uint64_t>* {
        const char* path = std::getenv("PORTENA_BENCH_COMMITS");
        if (!path || !*path)
            return nullptr;
        const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 || ftruncate(fd, sizeof(uint64_t)) != 0)
            Fail("cannot make the file of PORTENA_BENCH_COMMITS");
        void* memory = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (memory == MAP_FAILED)
            Fail("cannot map the file of PORTENA_BENCH_COMMITS");
        return static_cast<std::atomic<uint64_t>*>(memory);
    }();
    return counter;
}

// A proxy begins with its wl_object, which begins with its interface: the
// one layout that libwayland does not hand out. Checked at every request
// against the name that it does hand out.
const wl_interface* InterfaceOf(wl_proxy* proxy)
{
    const wl_interface* interface = *reinterpret_cast<const wl_interface* const*>(proxy);
    if (interface->name != wl_proxy_get_class(proxy))
        Fail("this libwayland lays out its proxies otherwise");
    return interface;
}

} // namespace

extern "C" wl_proxy* wl_proxy_marshal_flags(wl_proxy* proxy, uint32_t opcode, const wl_interface* interface,
                                            uint32_t version, uint32_t flags, ...)
{
    const wl_interface* own = InterfaceOf(proxy);
    wl_argument arguments[MaxArguments];
    int count = 0;
    va_list list;
    va_start(list, flags);
    for (const char* type = own->methods[opcode].signature; *type; ++type) {
        if (count == MaxArguments)
            Fail("a request with more arguments than libwayland takes");
        wl_argument& argument = arguments[count];
        switch (*type) {
        case 'i':
        case 'h':
            argument.i = va_arg(list, int32_t);
            break;
        case 'u':
            argument.u = va_arg(list, uint32_t);
            break;
        case 'f':
            argument.f = va_arg(list, wl_fixed_t);
            break;
        case 's':
            argument.s = va_arg(list, const char*);
            break;
        case 'o':
        case 'n':
            argument.o = va_arg(list, wl_object*);
            break;
        case 'a':
            argument.a = va_arg(list, wl_array*);
            break;
        default:
            continue; // a version's digits or '?', no argument
        }
        ++count;
    }
    va_end(list);
    if (own == &wl_surface_interface && opcode == WL_SURFACE_COMMIT)
        if (std::atomic<uint64_t>* counter = Counter())
            counter->fetch_add(1, std::memory_order_relaxed);
    return wl_proxy_marshal_array_flags(proxy, opcode, interface, version, flags, arguments);
}
