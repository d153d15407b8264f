// Runs "asService" from a copy of the program in a folder of its own against the HTTPS stand-in of the
// service: what ends a run (the time-out, the key Q on a terminal or a pipe, the stop signal of an
// upgrade in the same folder), what it prints, what it asks of the service and that it leaves the
// terminal as it found it.

#include "ProgramEnvironment.h"
#include "ProgramProcess.h"
#include "platform/os/NamedEvent.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/http/CrewbaseServerStandIn.h"
#include "support/http/RemoteAgentStandIn.h"
#include "support/http/StandInHttpServer.h"
#include "support/http/TestCertificates.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace DataSyncTests {
namespace {

namespace fs = std::filesystem;
using standin::CrewbaseServerStandIn;
using standin::RemoteAgentStandIn;

const std::string kProduct = "Veltara Online sync client";
const std::string kStarted = kProduct + " command has started running... Press 'Q' for stopping it.\n";
const std::string kPassword = "Pa55-w0rd-Service";
const std::string kDataSourcesPath =
    RemoteAgentStandIn::Path({"sites", "marketing", "remoteagents", "agent1", "datasources"});
constexpr int kExitFailed = 255; // -1 as a parent sees it

std::string RanFor(long long seconds) {
    return "The " + kProduct + " Command ran for: " + std::to_string(seconds) + " seconds.\n";
}

// The seconds of the closing message after the start message; -1 when the output is otherwise.
long long RanForSeconds(const std::string& output) {
    // Accepts only the start message followed directly by the closing one, so any extra output
    // gives -1. The size check makes sure that at least one character lies between prefix and
    // suffix: "ran for: 12 seconds." yields 12.
    const std::string prefix = kStarted + "The " + kProduct + " Command ran for: ";
    const std::string suffix = " seconds.\n";
    if (output.rfind(prefix, 0) != 0 || !output.ends_with(suffix) ||
        output.size() <= prefix.size() + suffix.size())
        return -1;
    const std::string number = output.substr(prefix.size(), output.size() - prefix.size() - suffix.size());
    // A sign, a blank or a decimal point also gives -1, so stoll is handed digits alone.
    return number.find_first_not_of("0123456789") == std::string::npos ? std::stoll(number) : -1;
}

// A file that does not exist reads as empty text, so a caller that needs the file has to check for
// that itself.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Polls for something another process does; false after about the limit.
template <typename Condition> bool Eventually(Condition condition, std::chrono::milliseconds limit) {
    // Only the sleeps count towards the limit, not the time the condition takes. With 600 ms the
    // condition is tried 30 times, 20 ms apart.
    for (auto waited = std::chrono::milliseconds(0); waited < limit;
         waited += std::chrono::milliseconds(20)) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last try after the final sleep, so that a change during it is not missed.
    return condition();
}

// True once the child has ended, without reaping it (Wait collects it and its output).
bool HasEnded(const ProgramProcess& process) {
    // With WNOHANG, waitid also returns 0 when the child is still running. The zeroed structure
    // then keeps si_pid at 0, which is what tells the two cases apart.
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(process.GetPid()), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == process.GetPid();
}

// Runs a copy of the program from a folder of its own against a fresh HTTPS server. SetUp connects
// and logs in and then forgets those requests, so a test sees just what its own commands ask for.
// Every process gets m_environment as it is at its start, so a test can change it for later runs.
class ServiceCommand : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_root / "run");
        // The XDG rules demand a runtime directory that only its owner can access.
        fs::permissions(m_root / "run", fs::perms::owner_all);
        m_environment = ProgramEnvironment(m_root.Path());
        m_environment["XDG_RUNTIME_DIR"] = (m_root / "run").string();
        // This process looks for the clients' stop events where they make them.
        m_env.Set("XDG_RUNTIME_DIR", m_environment["XDG_RUNTIME_DIR"]);
        m_environment["ZYN_TEST_INTERNET"] = "1";
        TrustTestAuthority(m_root.Path());
        // Needed before the first Run below, which starts this copy and not the built program.
        m_program = CopyProgramInto(m_root / "bin");

        m_server =
            std::make_unique<standin::StandInHttpServer>(standin::TestCertificates::Get().serverByRoot);
        m_service = std::make_unique<RemoteAgentStandIn>(*m_server);
        m_service->RequireCredentials("alice", kPassword);
        m_service->SetSitesJson(R"({"sites": [{"uri": "marketing", "name": "Marketing"}]})");
        m_service->SetDataSourcesJson("agent1", R"({"datasources": [
            {"datasourceName": "Sales", "datasourceUri": "ds_sales", "unifiedDatasourceId": 42,
             "nextRefreshAt": "2030-01-01T00:00:00"}]})");
        ASSERT_EQ(Run({"setServiceConnection", "--service=" + m_server->BaseUrl()}).exitCode, 0);
        ASSERT_EQ(
            Run({"login", "--client=agent1", "--site=marketing", "--user=alice", "--password=" + kPassword})
                .exitCode,
            0);
        m_server->ClearRequests();
    }

    // Each folder has its own stop event, so parallel tests never stop each other's clients.
    fs::path CopyProgramInto(const fs::path& folder) const {
        fs::create_directories(folder);
        const fs::path program = folder / "ZynOnlineSyncClientCmd";
        fs::copy_file(ZYN_PROGRAM_PATH, program, fs::copy_options::overwrite_existing);
        return program;
    }

    ProgramResult Run(const std::vector<std::string>& arguments, const std::string& input = {}) const {
        return RunProgram(m_program, arguments, m_environment, input);
    }

    // The client is held by a pointer, so an ASSERT that leaves the test early destroys the
    // object, which kills and reaps the client instead of leaving it running.
    std::unique_ptr<ProgramProcess> Start(const fs::path& program,
                                          const std::vector<std::string>& arguments) {
        return std::make_unique<ProgramProcess>(program, arguments, m_environment);
    }

    fs::path LogFile() const { return m_root / "state/Veltara/Logs/ZynOnlineSyncClient/DataSyncCommand.log"; }

    // Waits until a client started from the folder holds the folder's stop event.
    bool HoldsStopEvent(const fs::path& folder) const {
        // Has to match the name the program gives its event, character for character: lower case,
        // with slashes turned into underscores. For the folder /tmp/Ab/bin the name ends in
        // "event__tmp_ab_bin_zynonlinesyncclient.exe". The last part is fixed and is not the file
        // name of the copy.
        std::string name =
            "datasyncinterprocessnotificationsevent_" + folder.string() + "/zynonlinesyncclient.exe";
        for (char& c : name)
            c = c == '/' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return Eventually([&] { return os::OpenNamedEvent(TString::fromUtf8(name)) != nullptr; },
                          std::chrono::seconds(15));
    }

    std::vector<std::string> RequestPaths() const {
        std::vector<std::string> paths;
        for (const standin::RecordedRequest& request : m_server->Requests())
            paths.push_back(request.method + " " + request.path);
        return paths;
    }

    TempDir m_root{"zynservice"};
    ScopedEnv m_env;
    std::map<std::string, std::string> m_environment;
    fs::path m_program;
    // Declared before m_service, which is built on it, so the server is destroyed after it.
    std::unique_ptr<standin::StandInHttpServer> m_server;
    std::unique_ptr<RemoteAgentStandIn> m_service;
};

// A data source due since long ago on both services: its definition reads from a PostgreSQL database
// where nothing listens, so a refresh that gets as far as connecting fails there.
class ServiceCommandWithDueDataSource : public ServiceCommand {
protected:
    void SetUp() override {
        ServiceCommand::SetUp();
        m_server->ClearRequests();
        m_crewbase = std::make_unique<CrewbaseServerStandIn>(*m_server, m_root / "server-store");
        m_crewbase->AddSite("marketing");
        m_crewbase->AddUser("alice", kPassword, "marketing");
        m_crewbase->AddDataSource("ds_due", "Due", Definition());
        // Replaces the list from the base class, whose data source is due only in 2030. A time in
        // 2020 has already passed, so the scheduler finds work at its first look.
        m_service->SetDataSourcesJson("agent1", R"({"datasources": [
            {"datasourceName": "Due", "datasourceUri": "ds_due", "unifiedDatasourceId": 7,
             "nextRefreshType": "FULL", "nextRefreshAt": "2020-01-01T00:00:00"}]})");
    }

    // Nothing listens on the port, and a loopback connection to such a port is normally refused at
    // once, so the refresh fails quickly instead of waiting for a time-out.
    static std::string Definition() {
        return "<?xml version='1.0' encoding='utf-8'?>\n<datasource name='Due' version='8.3'>\n"
               "  <connection class='postgres' server='127.0.0.1' port='" +
               std::to_string(standin::FindUnusedLoopbackPort()) +
               "' dbname='sales' username='reader'>\n"
               "    <relation name='orders' type='table' table='[orders]'/>\n  </connection>\n"
               "  <column name='id' datatype='integer'/>\n  <extract enabled='true'/>\n</datasource>\n";
    }

    // The requests in order, each named by what it is for; the requests of one refresh count once.
    std::vector<std::string> Steps() const {
        // Turns the log into a short story: a GET of the data sources, several calls below
        // kApiPath and a PUT to a path ending in /error become "download", "refresh", "error
        // report". A request that fits none of these keeps its method and path, so an unexpected
        // one shows up in the comparison.
        std::vector<std::string> steps;
        for (const standin::RecordedRequest& request : m_server->Requests()) {
            std::string step = request.method + " " + request.path;
            if (request.method == "GET" && request.path == kDataSourcesPath)
                step = "download";
            else if (request.path.rfind(CrewbaseServerStandIn::kApiPath, 0) == 0)
                step = "refresh";
            else if (request.method == "PUT" && request.path.ends_with("/error"))
                step = "error report";
            // Only neighbouring refresh steps are merged. Two downloads in a row stay two, so a
            // superfluous download makes the comparison fail.
            if (steps.empty() || steps.back() != step || step != "refresh")
                steps.push_back(step);
        }
        return steps;
    }

    // A member of the derived class is destroyed before those of the base, so this goes before the
    // server it is built on.
    std::unique_ptr<CrewbaseServerStandIn> m_crewbase;
};

TEST_F(ServiceCommandWithDueDataSource, ADueDataSourceIsRefreshedBetweenTwoDownloads) {
    const ProgramResult result = Run({"asService", "--timeout=3"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, kStarted + RanFor(3));
    // The refresh fails at the database; its error goes to the service, and the download after it reads
    // the service's new schedule.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"download", "refresh", "error report", "download"}));
    // A request for the definition's content shows that the refresh got past the server's API, so
    // the failure comes from connecting to the database and not from an earlier step.
    bool definitionRead = false;
    for (const standin::RecordedRequest& request : m_server->Requests())
        definitionRead = definitionRead || request.path.ends_with("/content");
    EXPECT_TRUE(definitionRead);
    EXPECT_TRUE(m_crewbase->Publications().empty());
    const std::vector<std::string> reports = m_service->ErrorReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("UnableToConnect"), std::string::npos) << reports[0];
}

TEST_F(ServiceCommandWithDueDataSource, StopDuringASlowRefreshCancelsItAndEndsInBoundedTime) {
    // The definition arrives only after a delay; the stop comes meanwhile.
    const std::string archive = CrewbaseServerStandIn::MakeArchive({
        {"datasource.xml", Definition()}
    });
    // Answers the request for the definition with a valid archive, but three seconds late. That
    // leaves time to notice the request and send the key while the client is still waiting for the
    // reply.
    m_server->Route("GET", CrewbaseServerStandIn::Path({"datasources", "{id}", "content"}),
                    [archive](const standin::RecordedRequest&, const standin::RouteMatch&) {
                        standin::ScriptedResponse reply;
                        reply.contentType = "application/zip";
                        reply.body = archive;
                        reply.delay = std::chrono::seconds(3);
                        return reply;
                    });
    // The time-out of 60 seconds is longer than the waits of 15 and 20 seconds below together, so
    // the run cannot end by itself and pass for a stopped one.
    const std::unique_ptr<ProgramProcess> client = Start(m_program, {"asService", "--timeout=60"});
    ASSERT_TRUE(Eventually(
        [&] {
            for (const standin::RecordedRequest& request : m_server->Requests())
                if (request.path.ends_with("/content"))
                    return true;
            return false;
        },
        std::chrono::seconds(15)));
    const auto stopAt = std::chrono::steady_clock::now();
    client->WriteInput("q");
    // The wait is longer than the 13 seconds allowed in the next check, so a stop that is merely
    // too slow is reported with its measured time.
    ASSERT_TRUE(Eventually([&] { return HasEnded(*client); }, std::chrono::seconds(20)));
    EXPECT_LT(std::chrono::steady_clock::now() - stopAt, std::chrono::seconds(13));
    const ProgramResult result = client->Wait();
    EXPECT_EQ(result.exitCode, 0);
    // Any value but -1 means that the output is exactly the start message and the closing one; the
    // number of seconds depends on the machine.
    EXPECT_GE(RanForSeconds(result.output), 0) << result.output;

    // Cancelled before it connected: the error report says so, nothing was published, and the stopped
    // scheduler did not download again.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"download", "refresh", "error report"}));
    EXPECT_TRUE(m_crewbase->Publications().empty());
    const std::vector<std::string> reports = m_service->ErrorReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("The operation was cancelled."), std::string::npos) << reports[0];
}

TEST_F(ServiceCommand, WithoutATerminalOnlyTheTimeOutEndsTheRun) {
    struct Case {
        const char* timeout;
        long long seconds;
    };
    // A time-out that is not a number reads as 0.
    for (const Case& c : {
             Case{"--timeout=0",   0},
             Case{"--timeout=abc", 0},
             Case{"--timeout=2",   2}
    }) {
        SCOPED_TRACE(c.timeout);
        // Cleared for each case, so the check after the loop sees the requests of the last run
        // alone, the one that lasts two seconds.
        m_server->ClearRequests();
        const auto start = std::chrono::steady_clock::now();
        // Run passes no input and closes the pipe, so the client finds the end of its standard
        // input straight away. With --timeout=2 it still has to last the full two seconds.
        const ProgramResult result = Run({"asService", c.timeout});
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.output, kStarted + RanFor(c.seconds));
        EXPECT_GE(elapsed, std::chrono::seconds(c.seconds)) << "an ended standard input does not stop it";
        EXPECT_LT(elapsed, std::chrono::seconds(c.seconds + 10));
    }
    // Nothing is due: the run downloads the data sources once at its start and refreshes nothing.
    EXPECT_EQ(RequestPaths(), std::vector<std::string>{"GET " + kDataSourcesPath});
}

TEST_F(ServiceCommand, QOnStandardInputEndsTheRunAndOtherKeysDoNot) {
    struct Case {
        const char* key;
        std::vector<std::string> arguments;
    };
    // A time-out beyond 32 bits and none at all both wait for the key.
    for (const Case& c : {
             // 2147483648 is 2^31, one more than a signed 32-bit integer can hold. If it wrapped
             // to a negative number, the run would be turned down as it is for --timeout=-1.
             Case{"q", {"asService", "--timeout=2147483648"}},
             Case{"Q", {"asService"}                        }
    }) {
        const char* key = c.key;
        SCOPED_TRACE(key);
        const std::unique_ptr<ProgramProcess> client = Start(m_program, c.arguments);
        // The pipe stays open and no line break is sent, here or with the key below, so the client
        // has to react to single characters and not to whole lines.
        client->WriteInput("x7 ");
        // Eventually returns as soon as the client ends, so one of these keys stopping it would be
        // seen within the 600 ms.
        EXPECT_FALSE(Eventually([&] { return HasEnded(*client); }, std::chrono::milliseconds(600)));
        client->WriteInput(key);
        ASSERT_TRUE(Eventually([&] { return HasEnded(*client); }, std::chrono::seconds(15)));
        const ProgramResult result = client->Wait();
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_LT(RanForSeconds(result.output), 15) << result.output;
    }
}

// A shell command line run through the shell; its exit status.
int Shell(const std::string& command) {
    // Callers compare the result with 0 only: std::system returns a wait status, in which an exit
    // code of 1 appears as 256.
    return std::system(command.c_str());
}

// Within single quotes the shell treats every character literally except the quote itself. That
// one is written by closing the quotes, adding an escaped quote and opening them again: it's
// becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

TEST_F(ServiceCommand, OnATerminalQStopsTheRunOtherKeysDoNotAndTheModeIsRestored) {
    if (Shell("command -v tmux >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tmux is not installed";
    // A socket in the test's own folder gives a tmux server apart from any the user runs, and -f
    // /dev/null keeps personal settings out of it.
    const std::string tmux = "TERM=xterm tmux -f /dev/null -S " + Quoted((m_root / "tmux.sock").string());
    for (const char* key : {"q", "Q"}) {
        SCOPED_TRACE(key);
        const fs::path run = m_root / (std::string("tty-") + (key[0] == 'q' ? "lower" : "upper"));
        fs::create_directories(run);
        std::string environment;
        for (const auto& [name, value] : m_environment)
            environment += name + "=" + Quoted(value) + " ";
        // stty -g prints all terminal settings in one comparable line, once before and once after
        // the run. Only the standard output is redirected, so the client still reads its keys from
        // the pane's terminal. done is created last, so once it exists the other files are
        // complete.
        const std::string script = "cd " + Quoted(run.string()) + "\nstty -g > before\nenv -i " +
                                   environment + Quoted(m_program.string()) +
                                   " asService --timeout=60 > out\necho $? > status\n" +
                                   "stty -g > after\ntouch done\n";
        const fs::path scriptFile = m_root.WriteFile(run.filename().string() + ".sh", script);
        // tmux hands the command to a shell of its own, so the path of the script is quoted once
        // for that shell and the whole command again for this one.
        ASSERT_EQ(Shell(tmux + " new-session -d -s " + run.filename().string() + " -x 80 -y 24 " +
                        Quoted("sh " + scriptFile.string())),
                  0);

        // The client owns the terminal once line mode is off on the pane's terminal.
        const std::string ttyFile = (run / "tty").string();
        ASSERT_EQ(
            Shell(tmux + " display -p -t " + run.filename().string() + " '#{pane_tty}' > " + Quoted(ttyFile)),
            0);
        std::string tty = ReadFile(ttyFile);
        // Drops the line break tmux prints after the path. For empty text find_last_not_of gives
        // npos, and npos + 1 is 0, so the text stays empty and the check on open reports it.
        tty.erase(tty.find_last_not_of("\n") + 1);
        // O_NOCTTY keeps the pane's terminal from becoming the controlling terminal of the test
        // process.
        const int terminal = ::open(tty.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(terminal, 0) << tty;
        // The keys may be sent only after this: while line mode and echo are on, the terminal
        // itself would show them and the check for x7 below would fail.
        EXPECT_TRUE(Eventually(
            [&] {
                termios mode{};
                return ::tcgetattr(terminal, &mode) == 0 && (mode.c_lflag & (ICANON | ECHO)) == 0;
            },
            std::chrono::seconds(15)));
        ::close(terminal);

        const std::string sendKeys = tmux + " send-keys -t " + run.filename().string() + " ";
        // -l sends the text character by character instead of looking it up as the name of a key.
        ASSERT_EQ(Shell(sendKeys + "-l 'x7 '"), 0);
        EXPECT_FALSE(Eventually([&] { return fs::exists(run / "done"); }, std::chrono::milliseconds(600)))
            << "another key does not stop the run";
        const std::string paneFile = (run / "pane").string();
        ASSERT_EQ(Shell(tmux + " capture-pane -p -t " + run.filename().string() + " > " + Quoted(paneFile)),
                  0);
        // The client's output goes to a file, so an x7 in the pane could come only from the
        // terminal's echo.
        EXPECT_EQ(ReadFile(paneFile).find("x7"), std::string::npos) << "keys are not echoed";
        ASSERT_EQ(Shell(sendKeys + "-l " + key), 0);
        ASSERT_TRUE(Eventually([&] { return fs::exists(run / "done"); }, std::chrono::seconds(15)));

        EXPECT_EQ(ReadFile(run / "status"), "0\n");
        EXPECT_LT(RanForSeconds(ReadFile(run / "out")), 15) << ReadFile(run / "out");
        // Two missing files would both read as empty and compare equal, so the comparison below
        // means something only if this one has content.
        EXPECT_FALSE(ReadFile(run / "before").empty());
        EXPECT_EQ(ReadFile(run / "after"), ReadFile(run / "before")) << "the terminal mode is restored";
    }
    Shell(tmux + " kill-server >/dev/null 2>&1");
}

TEST_F(ServiceCommand, AnUpgradeInTheSameFolderEndsTheRunWithExitCode9AndLeavesOtherFoldersAlone) {
    const fs::path otherProgram = CopyProgramInto(m_root / "other");
    const std::unique_ptr<ProgramProcess> client = Start(m_program, {"asService", "--timeout=60"});
    const std::unique_ptr<ProgramProcess> elsewhere = Start(otherProgram, {"asService", "--timeout=60"});
    // Both clients must hold their events before the upgrade runs. A signal sent earlier could
    // miss the first client, and the second would prove nothing by surviving it.
    ASSERT_TRUE(HoldsStopEvent(m_root / "bin"));
    ASSERT_TRUE(HoldsStopEvent(m_root / "other"));

    // Run starts the copy in bin, so the signal is meant for that folder; the client in other runs
    // an identical program and differs only in its place.
    const ProgramResult upgrade = Run({"preUpgrade"});
    EXPECT_EQ(upgrade.exitCode, 0) << upgrade.output;
    ASSERT_TRUE(Eventually([&] { return HasEnded(*client); }, std::chrono::seconds(15)));
    const ProgramResult stopped = client->Wait();
    // 9 tells an end by an upgrade from one by key or time-out, which gives 0.
    EXPECT_EQ(stopped.exitCode, 9);
    EXPECT_EQ(stopped.output, kStarted) << "ended at once, without the closing message";

    EXPECT_FALSE(Eventually([&] { return HasEnded(*elsewhere); }, std::chrono::milliseconds(500)))
        << "a client of another folder keeps running";
    // Ending the second client by its key shows that it still works normally, with closing message
    // and exit code 0, and was not just slow to stop.
    elsewhere->WriteInput("q");
    ASSERT_TRUE(Eventually([&] { return HasEnded(*elsewhere); }, std::chrono::seconds(15)));
    const ProgramResult other = elsewhere->Wait();
    EXPECT_EQ(other.exitCode, 0);
    EXPECT_GE(RanForSeconds(other.output), 0) << other.output;
}

TEST_F(ServiceCommand, AClientThatCannotStartReportsItInsteadOfRunning) {
    // This folder is never created, so the client cannot make its stop event there. The change
    // comes after SetUp, whose connection and login ran with a proper runtime directory.
    m_environment["XDG_RUNTIME_DIR"] = (m_root / "missing").string();
    const ProgramResult result = Run({"asService", "--timeout=60"});
    EXPECT_EQ(result.exitCode, kExitFailed);
    // The start message comes first, so the failure happens after the command has announced
    // itself. The text ends with the system's message for a missing path and no line break.
    EXPECT_EQ(result.output,
              kStarted + "The " + kProduct +
                  " command failed to execute command due to the following error: Failed to create "
                  "the inter-process notifications event of the " +
                  kProduct + " due to the following error: No such file or directory");
}

TEST_F(ServiceCommand, ANegativeTimeOutFailsValidation) {
    const ProgramResult result = Run({"asService", "--timeout=-1"});
    // A rejected argument gives 1, unlike the 255 of a command that fails while it runs, and no
    // start message comes before the error. Only the beginning is compared, so more text may
    // follow that line.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output.rfind("The timeout: -1 is not positive.\n", 0), 0u) << result.output;
}

} // namespace
} // namespace DataSyncTests
