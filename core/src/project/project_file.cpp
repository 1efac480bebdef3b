#include "vantrelo/project_file.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <span>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/files.h"
#include "project/asset_budget.h"
#include "project/stored_paths.h"
#include "project/zip_archive.h"
#include "vantrelo/json.h"

namespace vantrelo {

namespace {

constexpr std::string_view kDocumentEntry = "document.json";
constexpr std::string_view kRecoveryEntry = "Recovery/document.json";
constexpr std::string_view kAssetPrefix = "Assets/";
// How many bytes of assets one archive may unpack to: this floor, or the
// archive's own size times the ratio when that is more.
std::atomic<std::uint64_t> g_asset_budget_floor{std::uint64_t(1) << 30};
constexpr std::uint64_t kAssetRatio = 32;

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

std::expected<ComicProject, std::string> load_folder(const std::filesystem::path& folder) {
    auto bytes = platform::read_file_capped(folder / "document.json", zip_archive::kMaxEntryBytes);
    if (!bytes) {
        bytes =
            platform::read_file_capped(folder / "Recovery" / "document.json", zip_archive::kMaxEntryBytes);
        if (!bytes) return std::unexpected("Missing document.json: " + bytes.error());
    }
    auto project = parse_project_json(as_text(*bytes));
    if (!project) return std::unexpected("Corrupt document.json: " + project.error());

    for_each_element(*project, [&](ComicElement& element) {
        if (!element.imageStoragePath) return;
        const auto file = path_inside_folder(folder, *element.imageStoragePath);
        if (!file) return;
        auto asset = platform::read_file_capped(*file, zip_archive::kMaxEntryBytes);
        if (asset) element.imageBytes = SharedBytes(std::move(*asset));
    });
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
        // Photo files hardly compress, so their total stays near the archive's
        // size; a small archive of highly compressed entries that would unpack
        // to many gigabytes is cut off here, its later entries unread as if
        // they failed to read.
        std::error_code ec;
        const std::uint64_t archive_size = std::filesystem::file_size(path, ec);
        const std::uint64_t scaled = ec                                        ? 0
                                     : archive_size > UINT64_MAX / kAssetRatio ? UINT64_MAX
                                                                               : archive_size * kAssetRatio;
        std::uint64_t budget = std::max(g_asset_budget_floor.load(), scaled);
        const std::uint64_t count = archive->entry_count();
        for (std::uint64_t i = 0; i < count && budget > 0; ++i) {
            const auto name = archive->raw_name(i);
            if (!name || name->size() <= 6 || !name->starts_with(kAssetPrefix) || !is_valid_utf8(*name))
                continue;
            std::string key(last_component(*name));
            if (!wanted.contains(key)) continue;
            std::expected<std::vector<std::uint8_t>, std::string> asset;
            try {
                asset = archive->read_index(i, std::min(budget, zip_archive::kMaxEntryBytes));
            } catch (const std::bad_alloc&) {
                continue;  // as an entry that cannot be read
            }
            if (!asset) continue;
            budget -= asset->size();
            assets.insert_or_assign(std::move(key), SharedBytes(std::move(*asset)));
        }
    }
    for_each_element(*project, [&](ComicElement& element) {
        if (!element.imageStoragePath) return;
        const auto found = assets.find(std::string(last_component(*element.imageStoragePath)));
        if (found != assets.end()) element.imageBytes = found->second;
    });
    return project;
}

std::expected<ComicProject, std::string> load_plain_json(const std::filesystem::path& path) {
    auto bytes = platform::read_file_capped(path, zip_archive::kMaxEntryBytes);
    if (!bytes) return std::unexpected("Read error: " + bytes.error());
    auto project = parse_project_json(as_text(*bytes));
    if (!project) return std::unexpected("Invalid document JSON: " + project.error());
    return project;
}

}  // namespace

namespace {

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
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) return load_folder(path);

        auto head = platform::read_file_head(path, 4);
        if (!head) return std::unexpected("Cannot open project: " + head.error());
        if (head->size() >= 2 && (*head)[0] == 'P' && (*head)[1] == 'K') return load_archive(path);
        return load_plain_json(path);
    } catch (const std::bad_alloc&) {
        return std::unexpected(std::string("Cannot open project: out of memory"));
    }
}

}  // namespace vantrelo
