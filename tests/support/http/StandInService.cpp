// The stand-in of the hosted service as a program, for the demo and the benchmarks: the remote-agent
// API and the Crewbase server API on one loopback server, with one user and the data sources given on
// the command line. Prints the service URL on its first line of output, then serves until it is asked to
// stop (SIGINT, SIGTERM).
//
//   standin-service --user=U --password=P [--site=S] [--client=C] [--store=DIR] [--tls=ROOT_PEM]
//                   --data-source=URI,NAME,DEFINITION_FILE ...
//
// With --tls the server speaks HTTPS with a test certificate for 127.0.0.1, and the root certificate the
// client must trust is copied to ROOT_PEM; without it, plain HTTP (which the client allows to loopback).

#include "support/http/CrewbaseServerStandIn.h"
#include "support/http/RemoteAgentStandIn.h"
#include "support/http/StandInHttpServer.h"
#include "support/http/TestCertificates.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// This flag is the only thing the handler shares with the loop in main. A signal handler may
// portably write only a few types, and volatile sig_atomic_t is one of them, so the handler sets
// it and does nothing else.
volatile std::sig_atomic_t s_stop = 0;

void Stop(int) {
    s_stop = 1;
}

// Parse fills this once and main only reads it. The user and the password are required; an empty
// site, store or tlsRoot means the option was not given or was given without a value.
struct Options {
    std::string user;
    std::string password;
    std::string site;
    std::string client = "agent1";
    std::string store;
    std::string tlsRoot;
    struct DataSource {
        std::string uri;
        std::string name;
        std::string definitionFile;
    };
    std::vector<DataSource> dataSources;
};

// Matches only at the start of the argument, and the prefix includes the "=", so "--username=x" is
// not taken for "user". Everything after that first "=" is the value: "--password=a=b" gives
// "a=b". Without a match, value stays untouched.
bool Take(const std::string& argument, const std::string& name, std::string& value) {
    const std::string prefix = "--" + name + "=";
    if (argument.rfind(prefix, 0) != 0)
        return false;
    value = argument.substr(prefix.size());
    return true;
}

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        std::string value;
        // The chain stops at the first name that matches. An option given twice keeps its last
        // value, while --data-source below adds an entry each time.
        if (Take(argument, "user", options.user) || Take(argument, "password", options.password) ||
            Take(argument, "site", options.site) || Take(argument, "client", options.client) ||
            Take(argument, "store", options.store) || Take(argument, "tls", options.tlsRoot))
            continue;
        if (Take(argument, "data-source", value)) {
            // Splits at the first two commas only, so "u,n,d,e" gives the URI "u", the name "n"
            // and the file "d,e": a comma can stand in the file path but not in the first two
            // parts. With no comma at all, second becomes npos too, and one check covers both
            // cases.
            const std::size_t first = value.find(',');
            const std::size_t second = first == std::string::npos ? first : value.find(',', first + 1);
            if (second == std::string::npos)
                throw std::runtime_error("--data-source needs URI,NAME,DEFINITION_FILE");
            options.dataSources.push_back({value.substr(0, first),
                                           value.substr(first + 1, second - first - 1),
                                           value.substr(second + 1)});
            continue;
        }
        throw std::runtime_error("unknown argument " + argument);
    }
    if (options.user.empty() || options.password.empty())
        throw std::runtime_error("--user and --password are needed");
    // The process id in the default path keeps servers that run at the same time from sharing a
    // store. Only the path is composed here.
    if (options.store.empty())
        options.store =
            (std::filesystem::temp_directory_path() / ("standin-store-" + std::to_string(::getpid())))
                .string();
    return options;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns the text as a quoted JSON string, with a backslash put before each quote and backslash:
// a"b becomes "a\"b", quotes included.
std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text)
        out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return out + "\"";
}

} // namespace

int main(int argc, char** argv) {
    try {
        const Options options = Parse(argc, argv);
        std::unique_ptr<standin::StandInHttpServer> server;
        // With TLS, the root is copied before the URL is printed, so a client that waits for the
        // URL finds the file in place. Overwriting matters because each process makes its own new
        // root, and a file left by an earlier run would not match.
        if (options.tlsRoot.empty()) {
            server = std::make_unique<standin::StandInHttpServer>();
        } else {
            const standin::TestCertificates& certificates = standin::TestCertificates::Get();
            std::filesystem::copy_file(certificates.rootCertificate, options.tlsRoot,
                                       std::filesystem::copy_options::overwrite_existing);
            server = std::make_unique<standin::StandInHttpServer>(certificates.serverByRoot);
        }
        standin::RemoteAgentStandIn agents(*server);
        agents.RequireCredentials(options.user, options.password);
        // The site list needs a name to show, so an empty site is listed as "default"; AddUser
        // below still gets the empty string.
        const std::string site = options.site.empty() ? "default" : options.site;
        agents.SetSitesJson("{\"sites\": [{\"uri\": " + JsonText(site) + ", \"name\": " + JsonText(site) +
                            "}]}");
        standin::CrewbaseServerStandIn crewbase(*server, options.store);
        crewbase.AddUser(options.user, options.password, options.site);
        std::string list;
        int id = 1;
        for (const Options::DataSource& dataSource : options.dataSources) {
            // Definition files are read during startup, so an unreadable one ends the program with
            // exit code 1 before any URL is printed.
            crewbase.AddDataSource(dataSource.uri, dataSource.name, ReadFile(dataSource.definitionFile));
            // Ids follow the command line order from 1: two sources get 1 and 2, joined by ", ".
            // With no sources the list stays empty and the array is "[]".
            list += std::string(list.empty() ? "" : ", ") +
                    "{\"datasourceName\": " + JsonText(dataSource.name) +
                    ", \"datasourceUri\": " + JsonText(dataSource.uri) +
                    ", \"unifiedDatasourceId\": " + std::to_string(id++) + "}";
        }
        agents.SetDataSourcesJson(options.client, "{\"datasources\": [" + list + "]}");

        // The handlers are installed before the URL goes out, so a caller may send a signal as
        // soon as it has read that line. std::endl flushes, which a caller reading through a pipe
        // depends on.
        std::signal(SIGINT, Stop);
        std::signal(SIGTERM, Stop);
        std::cout << server->BaseUrl() << std::endl;
        while (!s_stop)
            ::usleep(100 * 1000);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "standin-service: " << e.what() << std::endl;
        return 1;
    }
}
