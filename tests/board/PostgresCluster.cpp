// SPDX-License-Identifier: MIT
#include "board/PostgresCluster.h"

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

namespace {

// With listen_addresses empty this number just names the socket file. The server's start, createdb
// and Target must agree on it.
const char* const kPort = "5499";

// Quotes for the shell. The text must hold no single quote, which would end the quoting early.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

} // namespace

PostgresCluster::~PostgresCluster()
{
    // The server works inside the folder, so it has to stop before the folder is removed. The
    // folder name is empty when Start never got as far as making one.
    Stop();
    if (!m_folder.empty())
        std::system(("rm -rf " + Quoted(m_folder)).c_str());
}

std::string PostgresCluster::BinFolder()
{
    const std::string root = "/usr/lib/postgresql";
    DIR* pdir = opendir(root.c_str());
    if (pdir == nullptr)
        return "";
    std::string best;
    while (const dirent* pentry = readdir(pdir)) {
        const std::string bin = root + "/" + pentry->d_name + "/bin";
        // Wants a version folder with an initdb that can be run, and keeps the greatest path by
        // text comparison: with 15 and 16 installed, 16 wins.
        if (pentry->d_name[0] != '.' && access((bin + "/initdb").c_str(), X_OK) == 0 && bin > best)
            best = bin;
    }
    closedir(pdir);
    return best;
}

std::string PostgresCluster::Run(const std::string& command) const
{
    // PostgreSQL refuses to run as root; nobody owns the cluster then.
    const std::string prefix = geteuid() == 0 ? "runuser -u nobody -- " : "";
    const std::string log = m_folder + "/commands.log";
    // The calling user's shell opens the log, even when the command itself runs as nobody. The log
    // lies in m_folder, so that must exist before the first call.
    const int status = std::system((prefix + command + " >>" + Quoted(log) + " 2>&1").c_str());
    if (status == 0)
        return "";
    // The log gathers the output of earlier commands too, so a failure shows what led up to it.
    std::ifstream file(log);
    std::stringstream text;
    text << file.rdbuf();
    return "failed: " + command + "\n" + text.str();
}

bool PostgresCluster::Start(std::string* preason)
{
    m_bin = BinFolder();
    if (m_bin.empty()) {
        *preason = "PostgreSQL is not installed";
        return false;
    }
    char atemplate[] = "/tmp/vl-board-pg-XXXXXX";
    if (mkdtemp(atemplate) == nullptr) {
        *preason = "no temporary folder";
        return false;
    }
    m_folder = atemplate;
    // mkdtemp makes the folder for its owner alone. Made by root, it would shut out the server
    // that runs as nobody.
    if (geteuid() == 0) {
        const passwd* pnobody = getpwnam("nobody");
        if (pnobody == nullptr || chown(m_folder.c_str(), pnobody->pw_uid, pnobody->pw_gid) != 0) {
            *preason = "cannot hand the cluster's folder to nobody";
            return false;
        }
    }
    const std::string data = m_folder + "/data";
    std::string failure =
        Run(m_bin + "/initdb -D " + Quoted(data) + " -U board --auth=trust -E UTF8 --locale=C --no-sync");
    // The server starts only on a cluster that initdb completed; failure keeps the text of
    // whichever step went wrong. With -w, pg_ctl returns once the server is ready, so databases
    // can be created right after Start.
    if (failure.empty())
        failure =
            Run(m_bin + "/pg_ctl -D " + Quoted(data) + " -l " + Quoted(m_folder + "/server.log") + " -w -o \"-k " +
                m_folder + " -c listen_addresses='' -p " + kPort + " -c fsync=off -c max_connections=200\" start");
    if (!failure.empty()) {
        *preason = failure;
        return false;
    }
    m_fRunning = true;
    return true;
}

void PostgresCluster::Stop()
{
    if (!m_fRunning)
        return;
    // Immediate mode skips the orderly shutdown, which would only tidy data that is about to be
    // deleted.
    Run(m_bin + "/pg_ctl -D " + Quoted(m_folder + "/data") + " -m immediate -w stop");
    m_fRunning = false;
}

bool PostgresCluster::CreateDatabase(const std::string& name)
{
    return Run(m_bin + "/createdb -h " + Quoted(m_folder) + " -p " + kPort + " -U board " + Quoted(name)).empty();
}

std::string PostgresCluster::Target(const std::string& database) const
{
    // libpq takes a host that begins with a slash as a socket folder, so this reaches the server
    // without TCP.
    return "host=" + m_folder + " port=" + kPort + " user=board dbname=" + database;
}
