/*
 * Keeps integer and text values in a map and mirrors them to a JSON file in the data folder. The
 * constructor fills the map once; after that reads are answered from memory, and a change rewrites
 * the file through SaveLocked before the setter returns. One mutex covers both the map and the
 * write, so changes from several threads reach the file in the order they were made. Edits made to
 * the file by others after opening are not seen and are overwritten by the next save.
 */
#include "services/shared_preferences.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace services {

SharedPreferences::SharedPreferences(const std::filesystem::path& dataDir) {
  // file_ stays empty, which is what SaveLocked and name() test to tell an in-memory store.
  if (dataDir.empty()) return;
  file_ = dataDir / kFileName;
  std::error_code ec;
  // No file is the normal first start and gives no notice.
  if (!std::filesystem::exists(file_, ec)) return;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json root;
  std::string fault;
  try {
    root = nlohmann::json::parse(text.str());
    // Valid JSON such as [1, 2] gets the same treatment as a syntax error, since it has no keys to
    // read.
    if (!root.is_object()) fault = "expected a JSON object of key -> value";
  } catch (const nlohmann::json::exception& e) {
    fault = std::string("not valid JSON: ") + e.what();
  }
  if (!fault.empty()) {
    std::filesystem::path aside = file_;
    aside += ".bad";
    std::filesystem::rename(file_, aside, ec);
    notice_ = file_.filename().string() + ": " + fault + "; moved aside to " + aside.filename().string() +
              " and started empty";
    return;
  }
  for (auto& [key, v] : root.items()) {
    if (v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX) {
      values_[key] = v.get<int>();
    } else if (v.is_string()) {
      values_[key] = v.get<std::string>();
    } else {
      // Several skipped keys share one notice, joined with "; ".
      notice_ += (notice_.empty() ? "" : "; ") + file_.filename().string() + ": '" + key +
                 "' is neither an integer nor a text and was skipped";
    }
  }
}

std::optional<std::string> SharedPreferences::GetString(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // The stored type must match; an integer is not converted to text.
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  throw SharedPreferencesError(key + " holds an integer, not a text");
}

int SharedPreferences::GetInt(const std::string& key, int fallback) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  throw SharedPreferencesError(key + " holds a text, not an integer");
}

void SharedPreferences::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  values_[key] = value;
  SaveLocked();
}

void SharedPreferences::SetInt(const std::string& key, int value) {
  std::lock_guard lock(mutex_);
  values_[key] = value;
  SaveLocked();
}

void SharedPreferences::Remove(const std::string& key) {
  std::lock_guard lock(mutex_);
  // Removing an absent key leaves the file untouched.
  if (values_.erase(key)) SaveLocked();
}

bool SharedPreferences::Contains(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.count(key) > 0;
}

// Needs no lock: file_ is set in the constructor and not changed afterwards.
std::string SharedPreferences::name() const { return file_.empty() ? "shared preferences" : file_.filename().string(); }

std::string SharedPreferences::notice() const {
  std::lock_guard lock(mutex_);
  return notice_;
}

// The caller must hold mutex_; locking it again here would deadlock, as std::mutex is not
// recursive.
void SharedPreferences::SaveLocked() {
  if (file_.empty()) return;
  nlohmann::ordered_json root = nlohmann::ordered_json::object();
  for (auto& [k, v] : values_) std::visit([&, &key = k](auto& x) { root[key] = x; }, v);
  std::error_code made;
  // A failure is not tested here because opening the new file then fails too, and the stream check
  // below reports it.
  std::filesystem::create_directories(file_.parent_path(), made);
  std::filesystem::path temp = file_;
  // Placed beside the target so that the rename stays within one file system.
  temp += ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << root.dump(2) << "\n";
    out.flush();
    // Checked after the flush, so a full disk, for example, is noticed while the old file is still
    // in place. The enclosing block closes the stream before the rename.
    if (!out) throw SharedPreferencesError(file_.filename().string() + ": cannot be written");
  }
  std::error_code ec;
  std::filesystem::rename(temp, file_, ec);
  if (ec) throw SharedPreferencesError(file_.filename().string() + ": cannot be written: " + ec.message());
}

}  // namespace services
