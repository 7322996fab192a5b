// Runs a fuzz target without libFuzzer: every file named on the command line once, then
// -runs=N generated inputs (random bytes, long lines, missing line ends, NUL bytes, INI-like
// fragments), from a fixed seed so that a failure repeats.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::string Generate(std::mt19937& rng)
{
    static const char* const pieces[] = {
        "[", "]", "=", ";", "\r\n", "\n", "\r", " ", "\t", "\"", "0x", "$", "-", "Profile", "MaxProfil",
        "Profil1", "Empf\xe4nger", "[Alles]", "ASYNOPvor", "Time0=07:00", "2147483648", "\x80\x81\xff",
    };
    std::string s;
    const int parts = int(rng() % 64);
    for (int i = 0; i < parts; ++i) {
        switch (rng() % 9) {
        case 0: case 1: s += pieces[rng() % (sizeof pieces / sizeof *pieces)]; break;
        case 2: s += char(rng() % 256); break;
        case 3: s += std::string(rng() % 5000, char('a' + rng() % 26)); break; // a long line
        case 4: s += '\0'; break;
        case 5: s += "[S" + std::to_string(rng() % 4) + "]\r\n"; break;
        case 6: s += "k" + std::to_string(rng() % 8) + "=" + std::to_string(int32_t(rng())) + "\r\n"; break;
        case 7: s += "K" + std::to_string(rng() % 8) + " = v\n"; break;
        default: s += std::to_string(int32_t(rng())); break;
        }
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    long runs = 1000;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-runs=", 6) == 0) {
            runs = std::atol(argv[i] + 6);
            continue;
        }
        if (argv[i][0] == '-')
            continue;
        std::ifstream in(argv[i], std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::mt19937 rng(20021214);
    for (long r = 0; r < runs; ++r) {
        const std::string input = Generate(rng);
        if (const char* dump = std::getenv("FUZZ_DUMP_INPUT")) // the input of a crash stays there
            std::ofstream(dump, std::ios::binary).write(input.data(), std::streamsize(input.size()));
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
    std::printf("%ld generated inputs done\n", runs);
    return 0;
}
