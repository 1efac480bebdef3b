#include "vantrelo/project_file.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <new>
#include <span>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <fmt/core.h>

#include "platform/files.h"
#include "project/project_limits.h"
#include "project/stored_paths.h"
#include "project/zip_archive.h"
#include "vantrelo/json.h"

namespace vantrelo {

namespace {

constexpr std::string_view kDocumentEntry = "document.json";
constexpr std::string_view kRecoveryEntry = "Recovery/document.json";
constexpr std::string_view kAssetPrefix = "Assets/";
// How many bytes of assets one project may read: this floor, or the bytes it
// takes on the disk times the ratio when that is more. Photo files hardly
// compress, so a genuine project never comes near it; a small archive of
// highly compressed entries, or a folder of sparse files, that would fill
// gigabytes of memory is refused.
std::atomic<std::uint64_t> g_asset_budget_floor{std::uint64_t(1) << 30};
constexpr std::uint64_t kAssetRatio = 32;
// How many bytes, per byte of the budget, comparing entries may unpack.
constexpr std::uint64_t kCompareRatio = 8;
// A longer document would save but never open again.
std::atomic<std::uint64_t> g_max_document_bytes{zip_archive::kMaxEntryBytes};

std::uint64_t asset_budget(std::uint64_t stored_bytes) {
    const std::uint64_t scaled =
        stored_bytes > UINT64_MAX / kAssetRatio ? UINT64_MAX : stored_bytes * kAssetRatio;
    return std::max(g_asset_budget_floor.load(), scaled);
}

// Refusing the whole open: an asset left out would be gone after the next save.
std::unexpected<std::string> over_budget(std::uint64_t budget) {
    return std::unexpected(fmt::format("Cannot open project: the assets take more than {} bytes", budget));
}

std::span<const std::uint8_t> as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string_view as_text(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The text after the last "/", or the whole text when there is none.
std::string_view last_component(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

template <typename Fn>
void for_each_element(ComicProject& project, Fn&& fn) {
    for (ComicPage& page : project.pages)
        for (ComicElement& element : page.elements) fn(element);
}

// A file of the folder, under the same confinement as its assets: neither copy
// of the document may be a link to somewhere outside it.
std::expected<std::vector<std::uint8_t>, std::string> read_folder_file(const std::filesystem::path& folder,
                                                                       std::string_view stored) {
    const auto file = path_inside_folder(folder, stored);
    if (!file) return std::unexpected(std::string("Path leads outside the project folder"));
    return platform::read_file_capped(*file, zip_archive::kMaxEntryBytes);
}

std::expected<ComicProject, std::string> load_folder(const std::filesystem::path& folder) {
    auto bytes = read_folder_file(folder, kDocumentEntry);
    if (!bytes) {
        bytes = read_folder_file(folder, kRecoveryEntry);
        if (!bytes) return std::unexpected("Missing document.json: " + bytes.error());
    }
    auto project = parse_project_json(as_text(*bytes));
    if (!project) return std::unexpected("Corrupt document.json: " + project.error());

    // Elements naming one file (by any name) share one buffer of it. Only
    // regular files are read; anything else is as a missing file.
    struct AssetFile {
        std::filesystem::path path;
        std::uint64_t size = 0;
        std::optional<SharedBytes> bytes;
        bool tried = false;
    };
    std::unordered_map<std::string, AssetFile> files;  // by identity
    std::vector<std::pair<ComicElement*, AssetFile*>> users;
    std::uint64_t stored = 0;
    for_each_element(*project, [&](ComicElement& element) {
        if (!element.imageStoragePath) return;
        const auto file = path_inside_folder(folder, *element.imageStoragePath);
        if (!file) return;
        const auto facts = platform::file_facts(*file);
        if (!facts || !facts->regular) return;
        auto [at, fresh] = files.try_emplace(facts->identity, AssetFile{*file, facts->size, {}, false});
        if (fresh) stored += facts->allocated;
        users.emplace_back(&element, &at->second);
    });
    const std::uint64_t budget = asset_budget(stored);
    std::uint64_t left = budget;
    for (auto& [element, file] : users) {
        if (!file->tried) {
            file->tried = true;
            if (file->size > zip_archive::kMaxEntryBytes) continue;  // unreadable, as the reader's cap says
            if (file->size > left) return over_budget(budget);
            auto asset = platform::read_file_capped(file->path, zip_archive::kMaxEntryBytes);
            if (!asset) continue;
            if (asset->size() > left) return over_budget(budget);
            left -= asset->size();
            file->bytes = SharedBytes(std::move(*asset));
        }
        if (file->bytes) element->imageBytes = *file->bytes;
    }
    return project;
}

std::expected<ComicProject, std::string> load_archive(const std::filesystem::path& path) {
    auto archive = zip_archive::Reader::open(path);
    if (!archive) return std::unexpected(std::move(archive.error()));

    auto bytes = zip_archive::read_zip_entry(*archive, kDocumentEntry);
    if (!bytes) {
        bytes = zip_archive::read_zip_entry(*archive, kRecoveryEntry);
        if (!bytes) return std::unexpected(std::move(bytes.error()));
    }
    auto project = parse_project_json(as_text(*bytes));
    if (!project) return std::unexpected("Corrupt document.json: " + project.error());

    // Only entries some element asks for are read; a later entry with the same
    // key replaces an earlier one.
    std::unordered_set<std::string> wanted;
    for_each_element(*project, [&](ComicElement& element) {
        if (element.imageStoragePath) wanted.emplace(last_component(*element.imageStoragePath));
    });
    std::unordered_map<std::string, SharedBytes> assets;
    if (!wanted.empty()) {
        std::error_code ec;
        const std::uint64_t archive_size = std::filesystem::file_size(path, ec);
        const std::uint64_t budget = asset_budget(ec ? 0 : archive_size);
        std::uint64_t left = budget;
        // An entry equal to one already read (one photo in several elements)
        // shares its buffer; comparing unpacks without holding, within a
        // bound of its own so that it cannot run for minutes either.
        std::uint64_t compare_left =
            budget > UINT64_MAX / kCompareRatio ? UINT64_MAX : budget * kCompareRatio;
        struct FirstRead {
            std::uint64_t index;
            SharedBytes bytes;
        };
        std::map<std::pair<std::uint64_t, std::uint32_t>, FirstRead> first_of;  // by size and checksum
        const std::uint64_t count = archive->entry_count();
        for (std::uint64_t i = 0; i < count; ++i) {
            const auto name = archive->raw_name(i);
            if (!name || name->size() <= 6 || !name->starts_with(kAssetPrefix) || !is_valid_utf8(*name))
                continue;
            std::string key(last_component(*name));
            if (!wanted.contains(key)) continue;
            // A size past the reader's cap can never be read: a broken entry.
            // Within it, the stated size counts against the budget before any
            // byte is unpacked, and data running past it marks the entry broken.
            const auto facts = archive->entry_facts(i);
            if (!facts || facts->size > zip_archive::kMaxEntryBytes) continue;
            const auto same = first_of.find({facts->size, facts->crc});
            if (same != first_of.end()) {
                // The stored data first: each entry's own bytes read once, so
                // this costs no more than reading the archive twice.
                bool equal = archive->same_stored_data(same->second.index, i);
                if (!equal && facts->size <= compare_left) {
                    compare_left -= facts->size;
                    equal = archive->entry_equals(i, same->second.bytes.bytes());
                }
                if (equal) {
                    assets.insert_or_assign(std::move(key), same->second.bytes);
                    continue;
                }
            }
            if (facts->size > left) return over_budget(budget);
            auto asset = archive->read_index(i, facts->size);
            if (!asset) continue;
            left -= asset->size();
            SharedBytes shared(std::move(*asset));
            first_of.try_emplace({facts->size, facts->crc}, FirstRead{i, shared});
            assets.insert_or_assign(std::move(key), std::move(shared));
        }
    }
    for_each_element(*project, [&](ComicElement& element) {
        if (!element.imageStoragePath) return;
        const auto found = assets.find(std::string(last_component(*element.imageStoragePath)));
        if (found != assets.end()) element.imageBytes = found->second;
    });
    return project;
}

// Assets are saved under their element's id, so two elements sharing one (a
// hand-edited file) would come back from the next save with the same photo.
void renew_repeated_element_ids(ComicProject& project) {
    std::unordered_set<Uuid, UuidHash> seen;
    for_each_element(project, [&](ComicElement& element) {
        while (!seen.insert(element.id).second) element.id = Uuid::new_v4();
    });
}

std::expected<ComicProject, std::string> load_plain_json(const std::filesystem::path& path) {
    auto bytes = platform::read_file_capped(path, zip_archive::kMaxEntryBytes);
    if (!bytes) return std::unexpected("Read error: " + bytes.error());
    auto project = parse_project_json(as_text(*bytes));
    if (!project) return std::unexpected("Invalid document JSON: " + project.error());
    return project;
}

std::expected<ComicProject, std::string> load_form(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return load_folder(path);

    auto head = platform::read_file_head(path, 4);
    if (!head) return std::unexpected("Cannot open project: " + head.error());
    if (head->size() >= 2 && (*head)[0] == 'P' && (*head)[1] == 'K') return load_archive(path);
    return load_plain_json(path);
}

std::expected<void, std::string> save_copy(const ComicProject& project, const std::filesystem::path& path) {
    ComicProject copy = project;
    copy.formatVersion = 2;
    std::vector<zip_archive::EntryToWrite> assets;
    for_each_element(copy, [&](ComicElement& element) {
        if (element.imageBytes) {
            std::string name = std::string(kAssetPrefix) + element.id.to_string() + ".image";
            element.imageStoragePath = name;
            // The copy holds the bytes alive for the whole save.
            assets.push_back({std::move(name), {element.imageBytes->data(), element.imageBytes->size()}});
        } else {
            element.imageStoragePath.reset();
        }
    });

    auto json = write_comic_project_json(copy);
    if (!json) return std::unexpected("Failed to serialize document.json: " + json.error());
    if (json->size() > g_max_document_bytes.load())
        return std::unexpected(std::string("Zip write error: the document is larger than 1 GiB"));

    std::vector<zip_archive::EntryToWrite> entries;
    entries.reserve(assets.size() + 2);
    entries.push_back({std::string(kDocumentEntry), as_bytes(*json)});
    entries.push_back({std::string(kRecoveryEntry), as_bytes(*json)});
    for (auto& asset : assets) entries.push_back(std::move(asset));
    return zip_archive::write_archive_file(path, entries);
}

}  // namespace

namespace detail {

std::uint64_t set_asset_budget_floor(std::uint64_t bytes) {
    return g_asset_budget_floor.exchange(bytes);
}

std::uint64_t set_max_document_bytes(std::uint64_t bytes) {
    return g_max_document_bytes.exchange(bytes);
}

}  // namespace detail

std::expected<void, std::string> save_project_file(const ComicProject& project,
                                                   const std::filesystem::path& path) {
    try {
        return save_copy(project, path);
    } catch (const std::bad_alloc&) {
        return std::unexpected(std::string("Zip write error: out of memory"));
    }
}

std::expected<ComicProject, std::string> load_project_file(const std::filesystem::path& path) {
    try {
        auto project = load_form(path);
        if (project) renew_repeated_element_ids(*project);
        return project;
    } catch (const std::bad_alloc&) {
        return std::unexpected(std::string("Cannot open project: out of memory"));
    }
}

}  // namespace vantrelo
