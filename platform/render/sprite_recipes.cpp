#include "platform/render/sprite_recipes.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace tov {
namespace {

SpriteArt White() { return {RgbaImage(8, 8, {255, 255, 255, 255}), {}}; }

struct Book {
  std::vector<std::string> names{"white"};
  std::vector<SpriteRecipe> recipes{White};
  // Lower-case sprite name -> recipe.
  std::map<std::string, std::string> aliases;
  // Lower-case recipe name -> the first recipe of that name: the interface asks for every
  // sprite of every frame, and comparing against each name lower-cased cost a string each.
  std::map<std::string, std::string> byLowerName{{"white", "white"}};
  std::set<std::string, std::less<>> exactNames{"white"};
};

Book& TheBook() {
  // Built on first use, so recipes can be added even during static initialisation.
  static Book book;
  return book;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The recipe called `name`, ignoring case, or "".
std::string FindRecipe(std::string_view name) {
  const auto& byLower = TheBook().byLowerName;
  auto it = byLower.find(Lower(name));
  return it != byLower.end() ? it->second : std::string();
}

// Recipes painted ahead on worker threads, each once unless the thread that draws needs one
// a worker has not finished (it then paints it too, rather than wait). Recipes are pure functions of nothing, so the art is the same
// whichever thread paints it.
class Ahead {
 public:
  Ahead(int threads, std::function<void()> onStart) : slots_(TheBook().names.size()), onStart_(std::move(onStart)) {
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
  }
  ~Ahead() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    for (std::thread& t : workers_) t.join();
  }

  std::optional<SpriteArt> Take(size_t index) {
    std::unique_lock lock(mutex_);
    if (index >= slots_.size()) return std::nullopt;
    Slot& slot = slots_[index];
    if (slot.state == State::Done) return slot.art;
    // Never wait for a worker: on a busy machine a worker of low priority may not run for
    // a while, so the thread that draws paints it too, and the first to finish keeps it.
    if (slot.state == State::Idle) slot.state = State::Painting;
    lock.unlock();
    SpriteArt art = TheBook().recipes[index]();
    lock.lock();
    if (slot.state != State::Done) {
      slot.art = std::move(art);
      slot.state = State::Done;
      return slot.art;
    }
    return slot.art;
  }

 private:
  enum class State { Idle, Painting, Done };
  struct Slot {
    State state = State::Idle;
    std::optional<SpriteArt> art;
  };

  void Work() {
    if (onStart_) onStart_();
    for (;;) {
      size_t index = 0;
      {
        std::lock_guard lock(mutex_);
        while (index < slots_.size() && slots_[index].state != State::Idle) ++index;
        if (stop_ || index == slots_.size()) return;
        slots_[index].state = State::Painting;
      }
      Paint(index);
    }
  }

  void Paint(size_t index) {
    SpriteArt art = TheBook().recipes[index]();
    std::lock_guard lock(mutex_);
    if (slots_[index].state == State::Done) return;  // the drawing thread was first
    slots_[index].art = std::move(art);
    slots_[index].state = State::Done;
  }

  std::mutex mutex_;
  std::vector<Slot> slots_;
  std::function<void()> onStart_;
  std::vector<std::thread> workers_;
  bool stop_ = false;
};

std::unique_ptr<Ahead>& TheAhead() {
  static std::unique_ptr<Ahead> ahead;
  return ahead;
}

}  // namespace

void PaintSpriteRecipesAhead(int threads, std::function<void()> onWorkerStart) {
  if (!TheAhead() && threads > 0) TheAhead() = std::make_unique<Ahead>(threads, std::move(onWorkerStart));
}

void AddSpriteRecipe(std::string name, SpriteRecipe recipe) {
  // The book changes: art painted ahead from the old one is dropped (after its workers end).
  TheAhead().reset();
  Book& book = TheBook();
  auto it = std::find(book.names.begin(), book.names.end(), name);
  if (it != book.names.end()) {
    book.recipes[static_cast<size_t>(it - book.names.begin())] = std::move(recipe);
    return;
  }
  book.byLowerName.emplace(Lower(name), name);  // an earlier one of the same name stays first
  book.exactNames.insert(name);
  book.names.push_back(std::move(name));
  book.recipes.push_back(std::move(recipe));
}

void AddSpriteAlias(std::string_view spriteName, std::string recipe) { TheBook().aliases[Lower(spriteName)] = std::move(recipe); }

const std::vector<std::string>& SpriteRecipeNames() { return TheBook().names; }

bool IsSpriteRecipe(std::string_view name) {
  const auto& names = TheBook().exactNames;
  return names.find(name) != names.end();
}

std::optional<SpriteArt> DrawSpriteRecipe(std::string_view recipe) {
  const Book& book = TheBook();
  for (size_t i = 0; i < book.names.size(); ++i) {
    if (book.names[i] != recipe) continue;
    if (TheAhead()) return TheAhead()->Take(i);
    return book.recipes[i]();
  }
  return std::nullopt;
}

std::string RecipeFor(const Sprite& sprite, bool* unknown) {
  if (unknown) *unknown = false;
  // A generator that is set but matches nothing ends the search at white; the sprite's name and
  // aliases are not tried.
  if (!sprite.generator.empty()) {
    std::string found = FindRecipe(sprite.generator);
    if (!found.empty()) return found;
    if (unknown) *unknown = true;
    return "white";
  }
  if (std::string found = FindRecipe(sprite.name); !found.empty()) return found;
  const auto& aliases = TheBook().aliases;
  auto it = aliases.find(Lower(sprite.name));
  return it != aliases.end() ? it->second : "white";
}

}  // namespace tov
