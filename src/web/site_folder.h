#pragma once
// The folder an export writes, taken for one export at a time.
//
// A file that replaces another is first written beside it (".tipsmith-new."
// + name) and renamed over it only once every file of the export is
// written, so a browser never reads a half-written page, and an export that
// fails leaves the folder as it was (files under names that were free are
// removed again). Renaming replaces a symbolic link found under a page's
// name rather than writing through it.
//
// The folder's manifest (".tipsmith-html") lists the files the last export
// wrote; a folder holding one is the export's own. Only files it lists, and
// only under names the export gives, are ever removed; nothing else in the
// folder is touched.
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tipsmith::web {

constexpr std::string_view kManifestName = ".tipsmith-html";

class SiteFolder {
  public:
    SiteFolder() = default;
    SiteFolder(const SiteFolder&) = delete;
    SiteFolder& operator=(const SiteFolder&) = delete;
    // An export not committed leaves nothing: its files written beside are
    // removed, and a folder it made is removed again.
    ~SiteFolder();

    // Looks at `path` and takes it for this export. Refused, with the reason
    // in words: a symbolic link (the export writes and removes files only in
    // a folder named directly), a file or anything else that is not a
    // folder, a folder that cannot be written, one that another export is
    // writing, and a folder that is not empty and holds no manifest unless
    // `force`. A folder that does not exist is made at the first write (its
    // parent must exist and be writable). Returns "" when taken.
    std::string open(const std::string& path, bool force);

    // Writes `bytes` as the next version of the file `name` (a plain name,
    // no "/"); a file that holds them already is kept as it is. Returns ""
    // or the reason it could not.
    std::string write(const std::string& name, std::string_view bytes);

    // Puts every file written in place (index.html last), then the manifest,
    // then removes the files the previous manifest lists that this export
    // did not write. Returns "" or the reason it could not.
    std::string commit();

    // The files the commit removed, in name order.
    const std::vector<std::string>& removed() const { return removed_; }
    const std::string& path() const { return path_; }

  private:
    std::string make_folder();
    void read_manifest();

    std::string path_;
    int dir_fd_ = -1;
    bool made_ = false;  // this export made the folder
    bool committed_ = false;
    std::vector<std::string> written_;  // written beside: final names, in the order written
    std::vector<std::string> created_;  // written in place under names not taken before
    std::vector<std::string> kept_;     // files that held the bytes already
    std::set<std::string> previous_;    // what the manifest listed
    std::vector<std::string> removed_;
};

}  // namespace tipsmith::web
