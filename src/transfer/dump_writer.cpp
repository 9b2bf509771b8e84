#include "transfer/dump_writer.h"

#include <cerrno>
#include <random>
#include <system_error>

#include "image/path_text.h"
#include "transfer/file_io.h"

namespace valta9::transfer {

namespace {

// A name beside the target that no other file has; "x" in the mode makes the creation fail
// rather than reuse a file that appeared meanwhile.
std::FILE* createBeside(const std::filesystem::path& target, std::filesystem::path& partial,
                        int& error) {
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%06x.part", random() & 0xFFFFFFu);
        partial = target;
        partial += suffix;
        errno = 0;
        if (std::FILE* file = openFile(partial, "wbx")) {
            return file;
        }
        error = errno;
        if (error != EEXIST) {
            break;
        }
    }
    partial.clear();
    return nullptr;
}

bool writeAll(std::FILE* file, std::span<const std::uint8_t> bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

} // namespace

DumpWriter::~DumpWriter() {
    abandon();
}

std::string DumpWriter::begin(const std::filesystem::path& target,
                              std::span<const std::uint8_t> image) {
    abandon();
    m_target = target;
    int error = 0;
    m_file = createBeside(target, m_partial, error);
    if (m_file == nullptr) {
        return fail("создать", error);
    }
    errno = 0;
    if (!writeAll(m_file, image)) {
        return fail("записать", errno != 0 ? errno : EIO);
    }
    return {};
}

std::string DumpWriter::finish(std::span<const std::uint8_t> tail) {
    if (m_file == nullptr) {
        return fail("записать", EINVAL);
    }
    errno = 0;
    if (!writeAll(m_file, tail)) {
        return fail("записать", errno != 0 ? errno : EIO);
    }
    std::FILE* file = m_file;
    m_file = nullptr;
    errno = 0;
    if (std::fclose(file) != 0) {
        return fail("записать", errno != 0 ? errno : EIO);
    }
    std::error_code ec;
    std::filesystem::rename(m_partial, m_target, ec);
    if (ec) {
        return fail("записать", ec.value());
    }
    m_partial.clear();
    return {};
}

void DumpWriter::abandon() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_partial.empty()) {
        std::error_code ignored;
        std::filesystem::remove(m_partial, ignored);
        m_partial.clear();
    }
}

std::string DumpWriter::fail(const char* what, int error) {
    abandon();
    return std::string("Не удалось ") + what + " файл " + pathText(m_target) + ": " +
           fileErrorReason(error) + ".";
}

std::string writeDump(const std::filesystem::path& target, std::span<const std::uint8_t> image,
                      std::span<const std::uint8_t> tail) {
    DumpWriter writer;
    std::string problem = writer.begin(target, image);
    return problem.empty() ? writer.finish(tail) : problem;
}

} // namespace valta9::transfer
