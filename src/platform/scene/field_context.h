#pragma once
// What a field reader needs while a scene file is turned into components: where it is (file
// and JSON pointer, for messages), the node that holds the component (relative paths), the
// errors found so far, and the reference resolutions that wait until every node exists.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/value_types.h"

namespace qv::scene {

class Node;
class TypeRegistry;

class FieldContext {
 public:
  using NodeResolver = std::function<Node*(std::string_view path, Node* owner)>;

  FieldContext(std::string file, std::vector<std::string>* errors, NodeResolver resolver,
               const AssetCatalog* assets)
      : file_(std::move(file)), errors_(errors), resolver_(std::move(resolver)), assets_(assets) {}

  [[nodiscard]] const std::string& file() const { return file_; }
  void setFile(std::string file) { file_ = std::move(file); }
  [[nodiscard]] const std::string& pointer() const { return pointer_; }
  void setPointer(std::string pointer) { pointer_ = std::move(pointer); }
  [[nodiscard]] Node* owner() const { return owner_; }
  void setOwner(Node* owner) { owner_ = owner; }
  [[nodiscard]] const AssetCatalog* assets() const { return assets_; }
  [[nodiscard]] const TypeRegistry* registry() const { return registry_; }
  void setRegistry(const TypeRegistry* registry) { registry_ = registry; }

  void error(std::string_view what) const;
  [[nodiscard]] bool failed() const { return !errors_->empty(); }

  // Runs `resolve` after the whole tree is built, with the pointer and owner of now.
  void defer(std::function<void(FieldContext&)> resolve);
  void runDeferred();
  // The same, stopping between resolutions when `stop()` says so; true once all have run.
  // Calls after a stop go on where it stopped.
  bool runDeferred(const std::function<bool()>& stop);
  [[nodiscard]] Node* resolveNode(std::string_view path) const { return resolver_(path, owner_); }

  // Scoped descent into a JSON member or element, for messages.
  class Scope {
   public:
    Scope(FieldContext& ctx, std::string_view token);
    Scope(FieldContext& ctx, std::size_t index);
    ~Scope() { ctx_.pointer_.resize(saved_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    FieldContext& ctx_;
    std::size_t saved_;
  };

 private:
  struct Deferred {
    std::string file;
    std::string pointer;
    Node* owner;
    std::function<void(FieldContext&)> resolve;
  };

  std::string file_;
  std::string pointer_;
  Node* owner_ = nullptr;
  std::vector<std::string>* errors_;
  NodeResolver resolver_;
  const AssetCatalog* assets_;
  const TypeRegistry* registry_ = nullptr;
  std::vector<Deferred> deferred_;
  std::vector<Deferred> running_;  // taken from deferred_ by the run under way
  std::size_t nextRunning_ = 0;
  bool runUnderWay_ = false;
};

// JSON pointer escaping of one reference token ("~" -> "~0", "/" -> "~1").
std::string escapePointerToken(std::string_view token);

}  // namespace qv::scene
