#include <QCoreApplication>
#include <gtest/gtest.h>

// QSerialPort and QProcess want an application object in the thread that uses them.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
