// Hostile project folders and archives at full size: each is opened, saved and
// opened again in a child process under a 4 GB address-space limit (the thread arenas and untouched
// compression buffers count there); the table gives the outcome, the wall time and the child's peak resident
// memory. Usage: bench_hostile_projects [scratch folder] (default: the system's temporary folder).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "../tests/project_documents.h"
#include "vantrelo/json.h"
#include "vantrelo/project_file.h"

namespace {

using namespace vantrelo;
namespace fs = std::filesystem;

constexpr std::uint64_t kMiB = std::uint64_t(1) << 20;
constexpr std::uint64_t kGiB = std::uint64_t(1) << 30;
// Decimal gigabytes: 4,000,000,000 bytes, a little under 4 GiB. Six assets of 1 GiB held at once
// can't fit, while twelve of 256 MiB (3,221,225,472 bytes) would leave less than 800 MB for
// everything else.
constexpr rlim_t kAddressSpace = rlim_t(4000) * 1000 * 1000;

std::string document(const std::vector<std::string>& paths) {
    return write_comic_project_json(test_support::document_with_paths(paths)).value_or("");
}

// The stream is a temporary that closes at the end of the statement, so the file is complete when
// this returns. Binary mode keeps archive bytes unchanged.
void write_text(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Creates the file, then sets its length without writing data. On a file system with holes it
// takes almost no disk space, yet reads back as `size` zero bytes.
void sparse(const fs::path& path, std::uint64_t size) {
    write_text(path, "");
    fs::resize_file(path, size);
}

// Appends the low 16 bits, low byte first, the byte order ZIP uses. Higher bits are dropped, so
// callers must pass values that fit.
void put16(std::string& s, std::uint32_t v) {
    s += char(v & 0xff);
    s += char(v >> 8 & 0xff);
}
// Low half first: 0x04034b50 becomes the bytes 50 4b 03 04, the "PK" mark that opens a local ZIP
// header.
void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}

// An entry of `size` zero bytes, the first of which is `mark`, deflated a
// mebibyte at a time so that the whole entry is never held.
struct ZeroEntry {
    std::string name;
    std::uint64_t size;
    std::uint8_t mark;
};

// Works in two passes: first it packs every body, so that checksums and sizes are known, then it
// writes the headers that need them. The JSON goes in as it is, the zero entries deflated. Sizes
// and offsets are plain 32-bit ZIP fields, so each entry and the whole archive must stay below 4
// GiB.
std::string zip_of(const std::string& json, const std::vector<ZeroEntry>& entries) {
    // `size` is the unpacked length. The packed length is taken from `body` when the headers are
    // written.
    struct Packed {
        std::string name, body;
        std::uint32_t crc, size;
    };
    std::vector<Packed> packed;
    packed.push_back({"document.json",
                      {},
                      std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(json.data()), uInt(json.size()))),
                      std::uint32_t(json.size())});
    packed[0].body = json;
    const std::vector<std::uint8_t> zeros(kMiB, 0);
    std::vector<std::uint8_t> out(kMiB);
    for (const ZeroEntry& e : entries) {
        z_stream z{};
        // The negative window size makes zlib write raw deflate data without its own header and
        // trailer, which is the form a ZIP entry holds.
        deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        std::string body;
        uLong crc = crc32(0, nullptr, 0);
        for (std::uint64_t at = 0; at < e.size; at += kMiB) {
            // A fresh copy for every step, so the mark written below doesn't get into `zeros`. The
            // minimum shortens the last chunk when the size is not a whole number of mebibytes.
            std::vector<std::uint8_t> chunk(zeros.begin(),
                                            zeros.begin() + std::ptrdiff_t(std::min(kMiB, e.size - at)));
            // Only the first byte of the entry differs, so entries with different marks have equal
            // sizes but different checksums.
            if (at == 0) chunk[0] = e.mark;
            // ZIP stores the checksum of the unpacked data, so it is taken from the chunk, not
            // from the deflated output.
            crc = crc32(crc, chunk.data(), uInt(chunk.size()));
            z.next_in = chunk.data();
            z.avail_in = uInt(chunk.size());
            // True for the step that reaches the end: in a 256 MiB entry, the one that starts at
            // 255 MiB. That step passes Z_FINISH, without which the deflate stream would have no
            // end.
            const bool last = at + kMiB >= e.size;
            // A completely filled output buffer means zlib may hold more, so the call is repeated
            // until some room is left over.
            do {
                z.next_out = out.data();
                z.avail_out = uInt(out.size());
                deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
                body.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
        packed.push_back({e.name, std::move(body), std::uint32_t(crc), std::uint32_t(e.size)});
    }
    // The central directory is gathered beside the entries, because each of its records needs the
    // offset of a local header, and it must follow the last entry.
    std::string zip, central;
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const Packed& p = packed[i];
        const bool stored = i == 0;
        // The run of fields that local headers and central records share in the same order, from
        // the version needed to the extra-field length. Method 0 means stored and 8 deflated.
        // Changing the order here breaks both kinds of record.
        auto common = [&](std::string& s) {
            put16(s, 20);
            put16(s, 0);
            put16(s, stored ? 0 : 8);
            put16(s, 0);
            put16(s, 0x21);
            put32(s, p.crc);
            put32(s, std::uint32_t(p.body.size()));
            put32(s, p.size);
            put16(s, std::uint32_t(p.name.size()));
            put16(s, 0);
        };
        // Must be read before the header is appended, as it has to point at the header's first
        // byte.
        const auto offset = std::uint32_t(zip.size());
        put32(zip, 0x04034b50);
        common(zip);
        zip += p.name + p.body;
        put32(central, 0x02014b50);
        // The high byte, 3, says the entry was made on Unix, which gives the file mode written
        // below its meaning.
        put16(central, 0x0314);
        common(central);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        // Unix keeps the mode in the upper 16 bits of the external attributes: here a regular file
        // with permissions 644.
        put32(central, 0100644u << 16);
        put32(central, offset);
        central += p.name;
    }
    const auto central_at = std::uint32_t(zip.size());
    zip += central;
    put32(zip, 0x06054b50);
    put16(zip, 0);
    put16(zip, 0);
    // The end record gives the entry count twice, for this disk and for the whole archive. Twelve
    // zero entries and the document make 13.
    put16(zip, std::uint32_t(packed.size()));
    put16(zip, std::uint32_t(packed.size()));
    put32(zip, std::uint32_t(central.size()));
    put32(zip, central_at);
    put16(zip, 0);
    return zip;
}

fs::path folder_in(const fs::path& root) {
    fs::create_directories(root / "Assets");
    fs::create_directories(root / "Recovery");
    return root;
}

struct Case {
    const char* name;
    std::function<fs::path(const fs::path&)> build;  // returns what to open; empty when it cannot be made
};

// names("z", 12) gives Assets/z0.image to Assets/z11.image. The cases create files or entries with
// the same pattern, and both must change together or the document names assets that don't exist.
std::vector<std::string> names(const char* stem, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(fmt::format("Assets/{}{}.image", stem, i));
    return out;
}

const std::vector<Case> kCases = {
    {"pipe as document.json, recovery sound",
     [](const fs::path& root) {
         // Opening a pipe for reading normally blocks until a writer appears, and none does here.
         // A loader that simply opened document.json would hang, although a sound copy waits in
         // Recovery.
         const fs::path p = folder_in(root);
         ::mkfifo((p / "document.json").c_str(), 0644);
         write_text(p / "Recovery" / "document.json", document({}));
         return p;
     }},
    {"pipe as an asset",
     [](const fs::path& root) {
         const fs::path p = folder_in(root);
         ::mkfifo((p / "Assets" / "pipe.image").c_str(), 0644);
         write_text(p / "document.json", document({"Assets/pipe.image"}));
         return p;
     }},
    {"both copies links to /dev/zero",
     [](const fs::path& root) {
         const fs::path p = folder_in(root);
         // /dev/zero has no end, so reading until end of file would go on until memory runs out.
         fs::create_symlink("/dev/zero", p / "document.json");
         fs::create_symlink("/dev/zero", p / "Recovery" / "document.json");
         return p;
     }},
    {"zero device nodes as both copies",
     [](const fs::path& root) {
         const fs::path p = folder_in(root);
         // Device 1,5 is the zero device on Linux. Creating a node usually needs root rights, and
         // the empty path returned on failure makes main() report the case as impossible to make
         // here.
         for (const fs::path& f : {p / "document.json", p / "Recovery" / "document.json"})
             if (::mknod(f.c_str(), S_IFCHR | 0644, makedev(1, 5)) != 0) return fs::path();
         return p;
     }},
    {"sparse 1 GiB file named by six elements",
     [](const fs::path& root) {
         const fs::path p = folder_in(root);
         sparse(p / "Assets" / "big.image", kGiB);
         // One file under six elements: a loader that read it anew for each would need 6 GiB, more
         // than the address-space limit.
         write_text(p / "document.json", document(std::vector<std::string>(6, "Assets/big.image")));
         return p;
     }},
    {"six sparse 1 GiB files",
     [](const fs::path& root) {
         const fs::path p = folder_in(root);
         for (int i = 0; i < 6; ++i) sparse(p / "Assets" / fmt::format("big{}.image", i), kGiB);
         write_text(p / "document.json", document(names("big", 6)));
         return p;
     }},
    {"archive of twelve different 256 MiB entries",
     [](const fs::path& root) {
         // The marks 1 to 12 make the contents differ in their first byte alone, so these entries
         // can't share one buffer, unlike those of the next case.
         std::vector<ZeroEntry> entries;
         for (int i = 0; i < 12; ++i)
             entries.push_back({fmt::format("Assets/z{}.image", i), 256 * kMiB, std::uint8_t(i + 1)});
         write_text(root / "p.vantrelo", zip_of(document(names("z", 12)), entries));
         return root / "p.vantrelo";
     }},
    {"archive of twelve equal 256 MiB entries",
     [](const fs::path& root) {
         std::vector<ZeroEntry> entries;
         for (int i = 0; i < 12; ++i) entries.push_back({fmt::format("Assets/z{}.image", i), 256 * kMiB, 7});
         write_text(root / "p.vantrelo", zip_of(document(names("z", 12)), entries));
         return root / "p.vantrelo";
     }},
};

// Open, save, drop, open the saved file again; the outcome as one line.
std::string open_save_open(const fs::path& path, const fs::path& saved) {
    std::string outcome;
    {
        // The inner block destroys the loaded project before the saved file is opened, so the two
        // are not held under the limit together.
        auto loaded = load_project_file(path);
        if (!loaded) return "refused: " + loaded.error();
        std::size_t with_bytes = 0;
        // Counts elements, not files: six elements that name one file can add six.
        for (const auto& page : loaded->pages)
            for (const auto& e : page.elements) with_bytes += e.imageBytes ? 1 : 0;
        outcome = fmt::format("opened ({} with bytes)", with_bytes);
        if (auto written = save_project_file(*loaded, saved); !written)
            return outcome + ", save: " + written.error();
    }
    auto reopened = load_project_file(saved);
    return outcome + (reopened ? ", saved, reopened" : ", reopen: " + reopened.error());
}

}  // namespace

int main(int argc, char** argv) {
    // The process id keeps two runs apart and means the removal at the end deletes a folder made
    // for this run.
    const fs::path scratch = (argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path()) /
                             fmt::format("vantrelo-hostile-{}", ::getpid());
    fmt::print("{:<46} {:>8} {:>9}  {}\n", "case", "time s", "peak MB", "outcome");
    double worst_time = 0;
    long worst_peak = 0;
    int n = 0;
    for (const Case& c : kCases) {
        const fs::path root = scratch / std::to_string(n++);
        fs::create_directories(root);
        // Built in the parent, before the clock starts and outside the memory limit, so the cost
        // of making the input is not part of the result.
        const fs::path path = c.build(root);
        if (path.empty()) {
            fmt::print("{:<46} {:>8} {:>9}  {}\n", c.name, "-", "-", "cannot be made here");
            continue;
        }
        int pipe_fds[2];
        if (::pipe(pipe_fds) != 0) return 1;
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe_fds[0]);
            // Set in the child after the fork, so the parent and the later cases keep their own
            // limits.
            const rlimit limit{kAddressSpace, kAddressSpace};
            ::setrlimit(RLIMIT_AS, &limit);
            const std::string outcome = open_save_open(path, root / "saved.vantrelo");
            (void)!::write(pipe_fds[1], outcome.data(), outcome.size());
            ::_exit(0);
        }
        ::close(pipe_fds[1]);
        // The parent has just closed its write end. If it were left open, the read loop below
        // would never see the end of the pipe.
        std::string outcome;
        char buffer[512];
        // Reads to the end before waiting for the child, so a long message can't leave the child
        // stuck on a full pipe while the parent waits for it to exit.
        for (ssize_t got; (got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
            outcome.append(buffer, std::size_t(got));
        ::close(pipe_fds[0]);
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        // Covers the fork, both loads, the save and the child's exit, since the clock stops after
        // wait4() returns. The usage from wait4() belongs to this child alone, so earlier peaks
        // don't carry over.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Replaces anything received. An allocation failure that nobody catches, for example, ends
        // the child with the abort signal and shows up here.
        if (!WIFEXITED(status)) outcome = fmt::format("child ended by signal {}", WTERMSIG(status));
        worst_time = std::max(worst_time, seconds);
        worst_peak = std::max(worst_peak, usage.ru_maxrss);
        fmt::print("{:<46} {:>8.2f} {:>9.0f}  {}\n", c.name, seconds, double(usage.ru_maxrss) / 1024,
                   outcome);
        std::fflush(stdout);
        // Frees the disk space before the next case. Cases that were skipped leave their folder
        // for the final removal after the loop.
        fs::remove_all(root);
    }
    fmt::print("worst time {:.2f} s, worst peak {:.0f} MB\n", worst_time, double(worst_peak) / 1024);
    fs::remove_all(scratch);
    return 0;
}
