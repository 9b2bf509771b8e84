#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdint>
#include <vector>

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

} // namespace valta9::test
