#include "core/text/Error.h"

#include <cerrno>

namespace datolino {

std::string GermanErrorReason(int errorNumber, MissingPath missing) {
    switch (errorNumber) {
        case ENOENT: return missing == MissingPath::File ? "Die Datei existiert nicht" : "Ordner nicht gefunden";
        case EACCES:
        case EPERM: return "Keine Berechtigung";
        case EISDIR: return "Das ist ein Ordner, keine Datei";
        case ENOTDIR: return "Ein Teil des Pfads ist kein Ordner";
        case ENAMETOOLONG: return "Der Name ist zu lang";
        case ENOMEM: return "Nicht genug Speicher";
        case ENOSPC: return "Kein Speicherplatz mehr auf dem Gerät";
        case EROFS: return "Das Dateisystem ist nur lesbar";
        case EDQUOT: return "Speicherkontingent überschritten";
        case EFBIG: return "Die Datei wird zu groß";
        case EIO: return "Ein-/Ausgabefehler";
        default: return "Systemfehler Nr. " + std::to_string(errorNumber);
    }
}

}  // namespace datolino
