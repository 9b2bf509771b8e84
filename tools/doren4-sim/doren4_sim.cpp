// Stands in for the transfer device ДОРЕН-4 on a pseudo-terminal: answers the handshake 0x08
// with 0xA0 and the request 0x02 with the memory image of a dump file, then keeps silent, as
// the device does. Options make it fail in the ways a real line or device can.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include "cli/russian_cli.h"
#include "image/layout.h"
#include "version.h"

namespace {

using valta9::layout::kImageSize;
using valta9::layout::kImageTotal;
constexpr std::uint8_t kHandshake = 0x08;
constexpr std::uint8_t kAnswer = 0xA0;
constexpr std::uint8_t kWrongAnswer = 0x5A;
constexpr std::uint8_t kRequest = 0x02;
constexpr std::uint8_t kFiller = 0xEE;

struct Options {
    std::string dump;
    long long stopAfter = -1;
    long long hangUpAfter = -1;
    std::size_t extra = 0;
    bool corruptTotal = false;
    bool garbage = false;
    bool silent = false;
    std::size_t rate = 0;
};

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// At `rate` bytes a second in steps of 10 ms, or as fast as the terminal takes them.
bool stream(int fd, const std::vector<std::uint8_t>& bytes, std::size_t rate) {
    if (rate == 0) {
        return writeAll(fd, bytes.data(), bytes.size());
    }
    const std::size_t step = std::max<std::size_t>(1, rate / 100);
    auto next = std::chrono::steady_clock::now();
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        if (!writeAll(fd, bytes.data() + at, std::min(step, bytes.size() - at))) {
            return false;
        }
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
    }
    return true;
}

std::vector<std::uint8_t> streamFor(const Options& o, const std::vector<std::uint8_t>& image) {
    std::vector<std::uint8_t> bytes = image;
    if (o.corruptTotal) {
        bytes[kImageTotal] = static_cast<std::uint8_t>(bytes[kImageTotal] + 1);
    }
    bytes.insert(bytes.end(), o.extra, kFiller);
    const long long limit = o.hangUpAfter >= 0 ? o.hangUpAfter : o.stopAfter;
    if (limit >= 0 && static_cast<std::size_t>(limit) < bytes.size()) {
        bytes.resize(static_cast<std::size_t>(limit));
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"valta9-doren4-sim: имитатор устройства переноса ДОРЕН-4 на псевдотерминале. "
                 "Печатает путь к терминалу и отвечает на нем, пока его не остановят.",
                 "valta9-doren4-sim"};
    valta9::speakRussian(app, std::string("valta9-doren4-sim ") + valta9::kVersion);
    app.add_option("DUMP", o.dump, "Дамп (*.drn), первые 270337 байт которого передаются")
        ->required();
    app.add_option("--stop-after", o.stopAfter, "Замолчать после N байт образа");
    app.add_option("--hang-up-after", o.hangUpAfter, "Оборвать линию после N байт образа");
    app.add_option("--extra", o.extra, "Передать N лишних байт после образа");
    app.add_flag("--corrupt-total", o.corruptTotal, "Передать неверную контрольную сумму");
    app.add_flag("--garbage", o.garbage, "Отвечать на 0x08 байтом 0x5A вместо 0xA0");
    app.add_flag("--silent", o.silent, "Ни на что не отвечать");
    app.add_option("--rate", o.rate,
                   "Скорость передачи, байт/с (9600 как на линии 115200 бод; 0 - без задержек)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return valta9::reportParseEnd(app, e, std::cout, std::cerr);
    }

    std::ifstream in(o.dump, std::ios::binary);
    std::vector<std::uint8_t> image((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (!in.is_open() || image.size() < kImageSize) {
        std::fprintf(stderr, "valta9-doren4-sim: %s: не дамп РП (нужно не менее %zu байт)\n",
                     o.dump.c_str(), kImageSize);
        return 2;
    }
    image.resize(kImageSize);
    const std::vector<std::uint8_t> bytes = streamFor(o, image);

#ifdef __linux__
    // A test that dies leaves no simulator behind.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        std::perror("valta9-doren4-sim: posix_openpt");
        return 2;
    }
    const char* path = ::ptsname(master);
    // Holding the terminal open keeps the line up between the program's openings of it; raw
    // mode passes every byte through unchanged.
    const int slave = ::open(path, O_RDWR | O_NOCTTY);
    termios raw{};
    if (slave < 0 || ::tcgetattr(slave, &raw) != 0) {
        std::perror("valta9-doren4-sim: terminal");
        return 2;
    }
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    std::printf("%s\n", path);
    std::fflush(stdout);

    for (;;) {
        std::uint8_t byte = 0;
        const ssize_t n = ::read(master, &byte, 1);
        if (n <= 0) {
            if (n < 0 && errno != EINTR) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            continue;
        }
        if (o.silent) {
            continue;
        }
        if (byte == kHandshake) {
            const std::uint8_t answer = o.garbage ? kWrongAnswer : kAnswer;
            writeAll(master, &answer, 1);
        } else if (byte == kRequest) {
            stream(master, bytes, o.rate);
            std::fprintf(stderr, "valta9-doren4-sim: передано %zu байт\n", bytes.size());
            if (o.hangUpAfter >= 0) {
                // The line goes down once the reader has taken what was sent, so that the
                // break comes at a known byte: nothing left unread for 100 ms, 10 s at most.
                // The kernel moves bytes to the terminal in steps, so one empty look is not
                // enough.
                int quiet = 0;
                for (int look = 0; look < 1000 && quiet < 10; ++look) {
                    int unread = 0;
                    quiet = ::ioctl(slave, FIONREAD, &unread) != 0 || unread == 0 ? quiet + 1 : 0;
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                ::close(slave);
                ::close(master);
                return 0;
            }
        }
    }
}
