/*
 * Probes at run time each facility the program depends on and sorts the absent ones into required
 * and optional lists. program_facilities pairs each display name with a probe function.
 * check_dependencies calls the probes, collects the names of those that fail and logs the optional
 * ones. Several probes do a small piece of real work, such as painting a PDF page or encoding a QR
 * code.
 */
#include "gui/startup/facilities.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QWidget>
#include <qrencode.h>

#include "utils/http_client.h"
#include "utils/log.h"

namespace quorvex::gui::startup {
namespace {

// False when there is no application object or when it is not a QApplication.
bool widgets_available() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

bool image_formats_available() {
    // Logos are PNG or JPEG; the QR code is embedded as PNG.
    const auto formats = QImageReader::supportedImageFormats();
    return formats.contains("png") && formats.contains("jpeg");
}

// Paints an empty page into a memory buffer; any PDF bytes written show that the writer works.
bool pdf_writer_available() {
    QBuffer buffer;
    if (!buffer.open(QIODevice::WriteOnly)) return false;
    QPdfWriter writer(&buffer);
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    painter.end();
    return buffer.size() > 0;
}

bool qr_encoder_available() {
    // Version 0 lets the encoder choose the symbol size. A null result means encoding failed;
    // otherwise the code is freed at once.
    QRcode* code = QRcode_encodeString("probe", 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code) return false;
    QRcode_free(code);
    return true;
}

// No number-to-words converter is linked into this build.
bool number_to_words_available() { return false; }

}  // namespace

std::string join_names(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

std::vector<Facility> program_facilities() {
    return {
        {"Qt Widgets", true, widgets_available},
        {"Qt image formats (PNG, JPEG)", true, image_formats_available},
        {"libcurl with HTTPS", true, http::https_available},
        {"Qt PDF writer", true, pdf_writer_available},
        {"libqrencode", true, qr_encoder_available},
        {"number-to-words converter", false, number_to_words_available},
    };
}

ProbeResult check_dependencies(const std::vector<Facility>& facilities) {
    ProbeResult result;
    for (const auto& facility : facilities) {
        bool present = false;
        try {
            // An empty std::function counts as missing without being called. Only std::exception
            // is caught, and it is logged only at DEBUG.
            present = facility.available && facility.available();
        } catch (const std::exception& error) {
            log::debug("Probe of " + facility.name + " failed: " + error.what());
        }
        if (present) continue;
        (facility.required ? result.missing_required : result.missing_optional).push_back(facility.name);
    }
    result.all_required = result.missing_required.empty();
    if (!result.missing_optional.empty()) {
        log::warning("Optional packages not installed: " + join_names(result.missing_optional));
        log::warning("Some features may be unavailable.");
    }
    return result;
}

}  // namespace quorvex::gui::startup
