#pragma once
// The permissions the screen recorder asks for. On the desktop both are granted; tests use a
// stand-in that refuses, to exercise the refusal paths.
namespace vantorel::scene {

enum class Permission { Microphone, SharedStorage };

class Permissions {
 public:
  virtual ~Permissions() = default;
  virtual bool granted(Permission p) const = 0;
  // Asks the user; true when granted. Our implementations answer at once.
  virtual bool request(Permission p) = 0;
};

class DesktopPermissions : public Permissions {
 public:
  bool granted(Permission) const override { return true; }
  bool request(Permission) override { return true; }
};

// Refuses what it is told to refuse (tests).
class RefusingPermissions : public Permissions {
 public:
  RefusingPermissions(bool refuse_microphone, bool refuse_storage) : mic_(refuse_microphone), storage_(refuse_storage) {}
  bool granted(Permission p) const override { return p == Permission::Microphone ? !mic_ : !storage_; }
  bool request(Permission p) override { return granted(p); }

 private:
  bool mic_, storage_;
};

}  // namespace vantorel::scene
