# The exchange between the Windows registry and the registry file backend:
# Windows writes and exports (UTF-16LE), Linux reads the export and saves into
# it, Windows imports what Linux saved. Each step fails the test on its own.
string(REPLACE "/" "\\" chemin_windows "Z:${FICHIER}")
file(REMOVE ${FICHIER})
foreach(etape
        "${EMULATEUR};${PROGRAMME_WINDOWS};exporter;${chemin_windows}"
        "${PROGRAMME_LINUX};${FICHIER}"
        "${EMULATEUR};${PROGRAMME_WINDOWS};importer;${chemin_windows}")
    execute_process(COMMAND ${etape} RESULT_VARIABLE statut)
    if(NOT statut EQUAL 0)
        message(FATAL_ERROR "échec (${statut}) de : ${etape}")
    endif()
endforeach()
