// syncserver: the game-data server for development and tests.
//
//   syncserver serve <directory> [--port N]
//       answers GET requests on 127.0.0.1 with the files of the directory
//       (by the request path's last component) until interrupted.
//   syncserver make <output directory> <source>=<name> ...
//       enciphers each source file with the download key into
//       <output directory>/<name>, as the server stores its files.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "SyncDataServer.h"

namespace {

volatile std::sig_atomic_t s_interrupted = 0;

void OnSignal(int) { s_interrupted = 1; }

int Usage()
{
    std::fprintf(stderr, "usage: syncserver serve <directory> [--port N]\n"
                         "       syncserver make <output directory> <source>=<name> ...\n");
    return 2;
}

int Serve(int argc, char** argv)
{
    if (argc != 3 && argc != 5) return Usage();
    long port = 0;
    if (argc == 5) {
        if (std::string(argv[3]) != "--port") return Usage();
        char* end = nullptr;
        port = std::strtol(argv[4], &end, 10);
        if (!end || *end || port < 0 || port > 65535) return Usage();
    }
    SyncServer::SyncDataServer server(argv[2]);
    if (!server.Start(static_cast<uint16_t>(port))) {
        std::fprintf(stderr, "syncserver: cannot listen on 127.0.0.1:%ld\n", port);
        return 1;
    }
    std::printf("syncserver: serving %s on %s\n", argv[2], server.GetHost().c_str());
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!s_interrupted) ::usleep(100000);
    server.Stop();
    return 0;
}

int Make(int argc, char** argv)
{
    if (argc < 4) return Usage();
    std::string directory = argv[2];
    for (int i = 3; i < argc; ++i) {
        std::string pair = argv[i];
        size_t equals = pair.rfind('=');
        if (equals == std::string::npos || equals == 0 || equals + 1 == pair.size()) return Usage();
        std::string name = pair.substr(equals + 1);
        if (name.find('/') != std::string::npos) return Usage();
        if (!SyncServer::MakeDataFile(pair.substr(0, equals), directory + "/" + name)) {
            std::fprintf(stderr, "syncserver: cannot make %s from %s\n", name.c_str(), pair.substr(0, equals).c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return Usage();
    std::string command = argv[1];
    if (command == "serve") return Serve(argc, argv);
    if (command == "make") return Make(argc, argv);
    return Usage();
}
