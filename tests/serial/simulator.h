#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>

namespace valta9::test {

// The device simulator on a pseudo-terminal of its own, stopped when this goes.
class Simulator {
public:
    // `dump` is the file whose image it sends; `options` its failure options.
    Simulator(const QString& dump, const QStringList& options = {}) {
        m_process.setProgram(QStringLiteral(VALTA9_SIM_PATH));
        m_process.setArguments(QStringList{dump} + options);
        m_process.start();
        if (m_process.waitForStarted(5000)) {
            while (!m_process.canReadLine() && m_process.waitForReadyRead(5000)) {
            }
            m_path = QString::fromLocal8Bit(m_process.readLine()).trimmed();
        }
    }
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;
    ~Simulator() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // The terminal to open; empty when the simulator did not start.
    [[nodiscard]] const QString& path() const { return m_path; }
    [[nodiscard]] std::string port() const { return m_path.toStdString(); }

private:
    QProcess m_process;
    QString m_path;
};

} // namespace valta9::test
