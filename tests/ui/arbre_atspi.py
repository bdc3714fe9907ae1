#!/usr/bin/python3
"""Prints the accessible tree of an application as AT-SPI gives it to a
screen reader: one line per object, indented by depth, with its role, its
name in quotes, the names of the labels that name it ("labelled by"), and
"focused" for what says it holds the focus.

Usage: arbre_atspi.py NAME [SECONDS]: waits at most SECONDS (30) for an
application called NAME on the accessibility bus, then prints its tree;
exits with 1 when it never comes."""

import sys
import time

import pyatspi


def application(nom, secondes):
    fin = time.monotonic() + secondes
    while time.monotonic() < fin:
        bureau = pyatspi.Registry.getDesktop(0)
        for i in range(bureau.childCount):
            appli = bureau.getChildAtIndex(i)
            if appli is not None and appli.name == nom and appli.childCount > 0:
                return appli
        time.sleep(0.2)
    return None


def imprimer(objet, profondeur):
    etats = objet.getState()
    etiquettes = ""
    for relation in objet.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                etiquettes += ' labelled by "%s"' % relation.getTarget(i).name
    focus = " focused" if etats.contains(pyatspi.STATE_FOCUSED) else ""
    nom = objet.name.replace("\n", " / ")
    print('%s%s "%s"%s%s' % ("  " * profondeur, objet.getRoleName(), nom, etiquettes, focus))
    # The cells of a grid add nothing to its shape: their row of titles only.
    if objet.getRole() == pyatspi.ROLE_TABLE:
        return
    for i in range(objet.childCount):
        enfant = objet.getChildAtIndex(i)
        if enfant is not None:
            imprimer(enfant, profondeur + 1)


def main():
    nom = sys.argv[1]
    secondes = float(sys.argv[2]) if len(sys.argv) > 2 else 30.0
    appli = application(nom, secondes)
    if appli is None:
        print("no application %s on the accessibility bus" % nom, file=sys.stderr)
        return 1
    imprimer(appli, 0)
    return 0


if __name__ == "__main__":
    sys.exit(main())
