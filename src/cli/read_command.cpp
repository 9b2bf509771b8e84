/*
 * Carries out the "read" subcommand. addReadCommand binds the options into a ReadOptions, and
 * runRead then works through them. Before the long reading, runRead notes any questionable
 * operator text and opens the output file. It then reads the device through the ports in order,
 * with stage texts on err. Last, it writes the image followed by the encoded operator tail. Each
 * outcome has its own exit code: no device, a failure, or a saved dump with a matching or a
 * mismatching total.
 */
#include "cli/read_command.h"

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <chrono>
#include <memory>

#include "cli/qt_application.h"
#include "cli/run_cli.h"
#include "files/atomic_file.h"
#include "image/operator_info.h"
#include "presentation/operator_texts.h"
#include "serial/qt_serial_port.h"
#include "serial/system_ports.h"
#include "text/utf8.h"
#include "transfer/read_device.h"
#include "transfer/reading_date.h"
#include "transfer/texts.h"

namespace valta9 {

namespace {

using transfer::ReceiveResult;
namespace texts = transfer::texts;

// The status bar's texts, one line each; colours and the progress bar have no place here.
class StageLines : public transfer::TransferObserver {
public:
    explicit StageLines(std::ostream& err) : m_err(err) {}
    // endl flushes each line, so every stage shows while the reading is still running.
    void statusText(const std::string& text) override { m_err << text << std::endl; }

private:
    std::ostream& m_err;
};

} // namespace

CLI::App* addReadCommand(CLI::App& app, ReadOptions& options) {
    auto* read = app.add_subcommand(
        "read", "Считать память РП с устройства ДОРЕН-4 и сохранить дамп с данными оператора");
    // No extra arguments means that each --port takes one value; several ports are given by
    // repeating the flag.
    read->add_option("--port", options.ports,
                     "Порт устройства; можно повторять, порты опрашиваются по порядку "
                     "(по умолчанию все последовательные порты системы)")
        ->allow_extra_args(false)
        ->type_name("ПОРТ");
    read->add_option("-o,--output", options.output, "Файл дампа (*.drn)")
        ->required()
        ->type_name("ФАЙЛ");
    // capture_default_str shows the default text in the help.
    read->add_option("--name", options.name, "Информацию считал")
        ->capture_default_str()
        ->type_name("ТЕКСТ");
    read->add_option("--cert", options.certificate, "Удостоверение №")
        ->capture_default_str()
        ->type_name("ТЕКСТ");
    read->add_option("--org", options.organisation, "Организация")
        ->capture_default_str()
        ->type_name("ТЕКСТ");
    read->add_option("--date", options.date,
                     "Дата считывания (по умолчанию текущие дата и время, дд.мм.гг чч-мм)")
        ->type_name("ТЕКСТ");
    return read;
}

int runRead(const ReadOptions& options, std::ostream& err) {
    // QSerialPort needs an event dispatcher in its thread; the other commands need no Qt.
    const auto qt = startQtApplication<QCoreApplication>();

    // A given date is used exactly as typed.
    const std::string date =
        options.date.value_or(transfer::readingDate(std::chrono::system_clock::now()));
    // Told before the reading, which takes half a minute, so that a text can be mended first.
    const OperatorInfo info{options.name, options.certificate, options.organisation, date};
    // Indexed by the slot in info.texts(), so this order has to follow the order of those texts. A
    // note is only printed; the reading still goes ahead.
    const char* const flags[] = {"--name", "--cert", "--org", "--date"};
    const auto texts = info.texts();
    for (std::size_t slot = 0; slot < texts.size(); ++slot) {
        if (const auto note = operatorTextNote(*texts[slot])) {
            err << flags[slot] << ": " << *note << '\n';
        }
    }
    // The place is checked before the reading too, so that a dump that cannot be saved there is
    // not waited for.
    files::AtomicFile file;
    if (const Result<void> opened = file.open(options.output); !opened.ok()) {
        err << opened.problem().message() << '\n';
        return kExitFailure;
    }
    // With no --port given, every serial port of the system is tried.
    const std::vector<std::string> ports =
        options.ports.empty() ? systemPortNames() : options.ports;
    StageLines stages(err);
    QtSerialPort port;
    const transfer::DeviceReading reading = transfer::readDevice(port, ports, stages, "temp.bin");

    if (!reading.received()) {
        const ReceiveResult& reception = reading.reception;
        // Each attempt is listed with its port and outcome. The port name passes through
        // validUtf8.
        if (reception.failure() == transfer::kNoDevice) {
            // The status line said it already; the ports tried and why follow it.
            for (const transfer::PortAttempt& attempt : reception.attempts) {
                err << validUtf8(attempt.port) << ": " << attempt.outcome << '\n';
            }
            return kExitNoDevice;
        }
        // Other failures add no line of their own after the status texts.
        if (reception.failure() == transfer::kBrokenOff) {
            err << messageLine(texts::readInterrupted(reception.readCount)) << '\n';
        }
        return kExitFailure;
    }
    // A problem with the temporary file is only reported; the dump is still saved.
    if (reading.total.tempFileProblem) {
        err << reading.total.tempFileProblem->message() << '\n';
    }
    // A mismatching total still saves the dump, and the exit code reports it later.
    if (!reading.total.matches) {
        err << texts::kTotalMismatch << '\n' << texts::kReadSucceeded << '\n';
    }

    // The image comes first and the tail after it. Each step runs only when the one before it
    // succeeded, so commit is reached only after both writes.
    const auto tail = EncodeOperatorTail(info);
    Result<void> saved = file.write(reading.image());
    if (saved.ok()) {
        saved = file.write(tail);
    }
    if (saved.ok()) {
        saved = file.commit();
    }
    if (!saved.ok()) {
        err << saved.problem().message() << '\n' << texts::kNotSaved << '\n';
        return kExitFailure;
    }
    err << "Дамп сохранен: " << validUtf8(options.output) << '\n';
    // Exits with kExitTotalMismatch rather than kExitOk when the device total did not match, even
    // though the file was saved.
    return reading.total.matches ? kExitOk : kExitTotalMismatch;
}

} // namespace valta9
