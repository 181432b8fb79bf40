// The secret store against the Secret Service it finds: "keyring ADDRESS" with one of the tests'
// own, unlocked, the passwords three lines of stdin (the third is left kept for ADDRESS and the user
// carla, for the test to look for it in the keyring's files and to give it to the command line);
// "none" without any. Prints what went wrong; the exit status says whether
// anything did.
#include <iostream>
#include <optional>
#include <string>

#include "net/SecretStore.h"

namespace {

using datolino::net::ForgetPassword;
using datolino::net::RememberedPassword;
using datolino::net::RememberPassword;

int failures = 0;

void Expect(bool condition, const std::string& what) {
    if (condition) return;
    std::cout << "FEHLER: " << what << '\n';
    ++failures;
}

const std::string kAddress = "https://kalender.example.org:5232/anna/";

void WithKeyring(const std::string& first, const std::string& second, const std::string& kept,
                 const std::string& keptAddress) {
    Expect(!RememberedPassword(kAddress, "anna"), "nothing is kept at first");
    Expect(RememberPassword(kAddress, "anna", first), "a password is kept");
    Expect(RememberedPassword(kAddress, "anna") == first, "the kept password is read back");
    // The same address in another spelling is the same entry.
    Expect(RememberedPassword("webcals://kalender.example.org:5232/anna/", "anna") == first, "found by another spelling");
    Expect(!RememberedPassword(kAddress, "bert"), "another user has none");
    Expect(!RememberedPassword("https://kalender.example.org:5232/bert/", "anna"), "another address has none");
    Expect(RememberPassword(kAddress, "anna", second), "a password is replaced");
    Expect(RememberedPassword(kAddress, "anna") == second, "the replacing password is read back");
    ForgetPassword(kAddress, "anna");
    Expect(!RememberedPassword(kAddress, "anna"), "a forgotten password is gone");
    Expect(RememberPassword(keptAddress, "carla", kept), "a password is kept for the file check");
}

void WithoutSecretService() {
    Expect(!RememberedPassword(kAddress, "anna"), "no Secret Service: nothing is read");
    Expect(!RememberPassword(kAddress, "anna", "egal"), "no Secret Service: nothing is kept");
    ForgetPassword(kAddress, "anna");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "keyring" && argc == 3) {
        std::string first, second, kept;
        std::getline(std::getline(std::getline(std::cin, first), second), kept);
        WithKeyring(first, second, kept, argv[2]);
    } else if (mode == "none") {
        WithoutSecretService();
    } else {
        std::cerr << "Aufruf: secret_store_check keyring ADRESSE | none\n";
        return 2;
    }
    std::cout << failures << " Fehler\n";
    return failures ? 1 : 0;
}
