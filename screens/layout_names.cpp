// Names of screens and of the UI objects their layouts provide.
#include "screens/layout_names.h"

#include "engine/size_table.h"

namespace nonogram::screens {

std::vector<std::string_view> all_screen_names() {
    std::vector<std::string_view> names{menu_screen_name};
    for (const SizeVariant& variant : size_variants) names.push_back(variant.screen_name);
    return names;
}

std::optional<ScreenLayout> layout_of(std::string_view screen_name) {
    if (screen_name == menu_screen_name) return ScreenLayout{LayoutKind::Menu, 0};
    for (const SizeVariant& variant : size_variants) {
        if (variant.screen_name != screen_name) continue;
        const LayoutKind kind = variant.clue_widgets == ClueWidgetKind::Label ? LayoutKind::Keypad : LayoutKind::Tutorial;
        return ScreenLayout{kind, variant.size};
    }
    return std::nullopt;
}

std::string cell_image_name(std::int32_t index) { return "Image1 (" + std::to_string(index) + ")"; }
std::string focus_image_name(std::int32_t position) { return "Image2 (" + std::to_string(position) + ")"; }
std::string row_label_name(std::int32_t row) { return "Row " + std::to_string(row); }
std::string column_label_name(std::int32_t column) { return "Column " + std::to_string(column); }
std::string row_field_name(std::int32_t row) { return "Ligne" + std::to_string(row); }
std::string column_field_name(std::int32_t column) { return "Colonne" + std::to_string(column); }

std::vector<UiObjectName> required_objects(std::string_view screen_name) {
    std::vector<UiObjectName> objects;
    if (screen_name == menu_screen_name) {
        for (const char* button : {"X8", "X10", "X12", "X15", "Demo", "Noter_appli", "Quitter"}) {
            objects.push_back({button, UiObjectKind::Button});
        }
        return objects;
    }
    if (const std::optional<SizeVariant> variant = variant_for_screen(screen_name)) {
        const std::int32_t n = variant->size;
        objects.push_back({"Calculer", UiObjectKind::Button});
        objects.push_back({"Resultats", UiObjectKind::Label});
        objects.push_back({"Texte_avertissement", UiObjectKind::Label});
        for (std::int32_t i = 0; i < n * n; ++i) objects.push_back({cell_image_name(i), UiObjectKind::Image});
        if (variant->clue_widgets == ClueWidgetKind::Label) {
            objects.push_back({"Texte_focus", UiObjectKind::Label});
            objects.push_back({"Texte_valeur_case", UiObjectKind::Label});
            for (std::int32_t k = 1; k <= 2 * n; ++k) objects.push_back({focus_image_name(k), UiObjectKind::Image});
            for (std::int32_t k = 1; k <= n; ++k) objects.push_back({row_label_name(k), UiObjectKind::Label});
            for (std::int32_t k = 1; k <= n; ++k) objects.push_back({column_label_name(k), UiObjectKind::Label});
        } else {
            objects.push_back({"Menu_principal", UiObjectKind::Button});
            objects.push_back({"Next", UiObjectKind::Button});
            objects.push_back({"Texte_step", UiObjectKind::Label});
            objects.push_back({"Step1", UiObjectKind::Group});
            for (std::int32_t k = 1; k <= n; ++k) objects.push_back({row_field_name(k), UiObjectKind::Field});
            for (std::int32_t k = 1; k <= n; ++k) objects.push_back({column_field_name(k), UiObjectKind::Field});
        }
    }
    return objects;
}

}  // namespace nonogram::screens
