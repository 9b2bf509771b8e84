#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "dump_builder.h"
#include "sample_dump.h"

namespace valta9::test {

// Writes `bytes` as the file `name` in `dir` and returns its path; a test that cannot write its
// fixture stops there.
inline QString writeFixture(const QTemporaryDir& dir, const QString& name,
                            const std::vector<std::uint8_t>& bytes) {
    const QString path = dir.filePath(name);
    if (!sample::writeFile(path.toStdU16String(), bytes)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

// The widget or action named `name` below `root`; a name that is not there stops the test.
template <typename T> T* named(const QObject& root, const char* name) {
    T* found = root.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        qFatal("no %s", name);
    }
    return found;
}

// A ring in storage order (the newest frame at slot 2047) with the given loads of winch 1.
inline DumpBuilder
ringWithLoads(std::initializer_list<std::pair<std::size_t, std::uint8_t>> loads) {
    DumpBuilder dump;
    for (const auto& [slot, load] : loads) {
        dump.bytes(frameAt(slot) + 22, {load});
    }
    dump.bytes(frameAt(2047) + 31, {175});
    dump.sealAll();
    return dump;
}

} // namespace valta9::test
