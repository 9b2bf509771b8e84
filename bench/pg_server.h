#pragma once

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <filesystem>
#include <string>
#include <utility>

// A PostgreSQL server of a benchmark's own in `folder`, started by the tests' script and
// flushing to disk as a real one does; `options` go to the server (VALTA9_PG_OPTIONS).
class PgServer {
public:
    explicit PgServer(std::filesystem::path folder, QString options = {})
        : m_folder(std::move(folder)), m_options(std::move(options)) {
        started = control("start");
    }
    ~PgServer() { control("stop"); }
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    bool started = false;

    [[nodiscard]] std::string folder() const { return m_folder.string(); }
    // The archive's address of database "valta9", the socket's folder as its host.
    [[nodiscard]] std::string url() const {
        std::string host;
        for (char c : m_folder.string()) {
            host += c == '/' ? std::string("%2F") : std::string(1, c);
        }
        return "postgresql://valta9@" + host + "/valta9";
    }
    // What libpq takes to reach `database` directly.
    [[nodiscard]] std::string conninfo(const std::string& database = "valta9") const {
        return "host=" + folder() + " dbname=" + database + " user=valta9";
    }
    // What the server wrote to its log.
    [[nodiscard]] std::string log() const {
        QFile f(QString::fromStdString((m_folder / "server.log").string()));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

private:
    bool control(const char* action) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (!m_options.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("VALTA9_PG_OPTIONS"), m_options);
            p.setProcessEnvironment(env);
        }
        p.start(QStringLiteral(VALTA9_PG_SCRIPT),
                {QString::fromLatin1(action), QString::fromStdString(m_folder.string()),
                 QStringLiteral("durable")});
        return p.waitForFinished(300000) && p.exitCode() == 0;
    }

    std::filesystem::path m_folder;
    QString m_options;
};
