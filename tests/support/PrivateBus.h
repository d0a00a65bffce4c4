// A D-Bus daemon of the test's own, so that a stand-in service can own a well-known name
// without the machine's buses ever being reached. Its config lies in the test's folder.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <string>

namespace zentavo::test {

class PrivateBus {
  public:
    ~PrivateBus() { Stop(); }

    // Starts the daemon listening in folder; its address, or "" when it could not start.
    std::string Start(const std::filesystem::path& folder) {
        const std::filesystem::path config = folder / "bus.conf";
        std::ofstream(config)
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:path="
            << (folder / "bus").string()
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/><allow own=\"*\"/>"
               "</policy></busconfig>\n";
        daemon_.start("dbus-daemon", {"--nofork", "--print-address=1",
                                      QString::fromStdString("--config-file=" + config.string())});
        if (!daemon_.waitForStarted(10000)) return "";
        QByteArray line;
        while (!line.contains('\n') && daemon_.waitForReadyRead(30000)) line += daemon_.readLine();
        return line.trimmed().toStdString();
    }

    // Starts program with arguments as a service on the bus; true once it says "ready".
    bool StartService(const QString& program, const QStringList& arguments) {
        service_.start(program, arguments);
        QByteArray said;
        while (!said.contains("ready") && service_.waitForReadyRead(30000))
            said += service_.readAll();
        return said.contains("ready");
    }
    std::string ServiceErrors() { return service_.readAllStandardError().toStdString(); }

    void Stop() {
        for (QProcess* p : {&service_, &daemon_}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished(10000);
        }
    }

  private:
    QProcess daemon_, service_;
};

}  // namespace zentavo::test
